// The workbook model's own rules: which style a cell that is not stored takes.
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

}  // namespace
