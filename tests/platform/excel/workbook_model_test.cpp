// The workbook model's own rules: which style a cell that is not stored
// takes; finding stored cells in any order, with cells inserted between.
#include <gtest/gtest.h>

#include "platform/excel/workbook_model.h"

namespace {

using namespace plat::xl;

constexpr std::uint32_t kRowStyle = 5, kColumnStyle = 7, kCellStyle = 9;

// Row 2 formatted, row 4 with a height only; columns C:D formatted; B2 and
// C3 stored.
Sheet FormattedSheet() {
  Sheet sheet;
  RowInfo formatted;
  formatted.row = 2;
  formatted.customFormat = true;
  formatted.style = kRowStyle;
  RowInfo tall;
  tall.row = 4;
  tall.height = 30;
  tall.style = kRowStyle;  // not applied: the row has no customFormat
  sheet.rows = {formatted, tall};
  ColumnInfo columns;
  columns.first = 3;
  columns.last = 4;
  columns.style = kColumnStyle;
  sheet.columns = {columns};
  for (const CellRef ref : {CellRef{2, 2}, CellRef{3, 3}}) {
    Cell cell;
    cell.row = ref.row;
    cell.column = static_cast<std::uint16_t>(ref.column);
    cell.style = kCellStyle;
    sheet.cells.Append(cell);
  }
  sheet.cells.Finish();
  return sheet;
}

TEST(WorkbookModelTest, ACellNotStoredTakesItsRowsThenItsColumnsStyle) {
  const Sheet sheet = FormattedSheet();
  struct Case {
    CellRef cell;
    std::uint32_t style;
  };
  const Case cases[] = {{{1, 1}, 0}, {{2, 1}, kRowStyle}, {{2, 3}, kRowStyle}, {{1, 3}, kColumnStyle},
                        {{4, 4}, kColumnStyle}, {{4, 1}, 0}, {{1, 5}, 0}};
  for (const Case& c : cases) EXPECT_EQ(sheet.EmptyCellStyle(c.cell), c.style) << c.cell.row << "," << c.cell.column;
}

TEST(WorkbookModelTest, EmptyCellStylesOfAnAreaLeaveOutWhatIsStored) {
  const Sheet sheet = FormattedSheet();
  struct Case {
    CellRange area;
    std::vector<std::uint32_t> styles;
  };
  const Case cases[] = {
      {{{2, 2}, {2, 2}}, {}},                          // B2 is stored
      {{{3, 3}, {3, 3}}, {}},                          // C3 is stored
      {{{2, 1}, {2, 2}}, {kRowStyle}},                 // A2 empty in the formatted row
      {{{1, 3}, {3, 3}}, {kRowStyle, kColumnStyle}},   // C2 by its row, C1 by its column
      {{{1, 1}, {1, 5}}, {0, kColumnStyle}},           // A1:B1 and E1 plain, C1:D1 by the columns
      {{{3, 3}, {4, 3}}, {kColumnStyle}},              // C4 empty; row 4 is not formatted
      {{{1, 1}, {kMaxRows, kMaxColumns}}, {kRowStyle, 0, kColumnStyle}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sheet.EmptyCellStyles(c.area), c.styles)
        << c.area.first.row << "," << c.area.first.column << ":" << c.area.last.row << "," << c.area.last.column;
}

// Each step either inserts a cell (its style is its column) or finds one,
// in an order that jumps back and forth around the cell found last.
TEST(WorkbookModelTest, FindAnswersTheCellAskedWhateverWasFoundBefore) {
  CellStore store;
  for (const CellRef ref : {CellRef{1, 1}, CellRef{1, 2}, CellRef{1, 4}, CellRef{2, 1}, CellRef{3, 3}}) {
    Cell cell;
    cell.row = ref.row;
    cell.column = static_cast<std::uint16_t>(ref.column);
    cell.style = ref.column;
    store.Append(cell);
  }
  ASSERT_TRUE(store.Finish());
  struct Step {
    bool insert;
    CellRef cell;
    bool found;  // for a find
  };
  const Step steps[] = {
      {false, {1, 2}, true},  {false, {1, 2}, true},  {false, {1, 4}, true},   // the same, then the next
      {false, {1, 3}, false}, {false, {1, 1}, true},  {false, {3, 3}, true},   // a gap, back, far ahead
      {false, {3, 4}, false}, {false, {4, 1}, false}, {false, {2, 1}, true},   // past the end, one back
      {true, {1, 3}, false},  {false, {2, 1}, true},  {false, {1, 3}, true},   // inserted before the last found
      {false, {1, 4}, true},  {true, {2, 5}, false},  {false, {2, 5}, true},
      {false, {3, 3}, true},  {false, {0, 0}, false},
  };
  for (const Step& step : steps) {
    const std::string where = std::to_string(step.cell.row) + "," + std::to_string(step.cell.column);
    if (step.insert) {
      store.Obtain(step.cell.row, step.cell.column).style = step.cell.column;
      continue;
    }
    const Cell* cell = store.Find(step.cell.row, step.cell.column);
    ASSERT_EQ(cell != nullptr, step.found) << where;
    if (!cell) continue;
    EXPECT_EQ(cell->row, step.cell.row) << where;
    EXPECT_EQ(cell->column, step.cell.column) << where;
    EXPECT_EQ(cell->style, step.cell.column) << where;
  }
}

}  // namespace
