// Conditional formats over imported cells, against the stand-in Excel: each
// case is a small workbook whose selection is imported; the records show
// which conditions held and which of their settings stand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/excel/excel_errors.h"
#include "tests/addin/addin_excel_fixture.h"
#include "tests/addin/test_colors.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::AddinExcelTest;
using gridora::testing::XlsxFixture;

using gridora::testing::kBlue;
using gridora::testing::kBlueBgr;
using gridora::testing::kRed;
using gridora::testing::kRedBgr;
using gridora::testing::kYellow;
using gridora::testing::kYellowBgr;

// The parts of a test workbook: the sheet "Data", a red fill for the rules
// and a yellow one for the cells' own format.
struct Sheet {
  // The workbook owns the sheet and formats; the reference lets a writer add more formats, as the
  // priority test does.
  XlsxFixture& book;
  lxw_worksheet* sheet;
  lxw_format* red;
  lxw_format* yellow;

  // A number or a text with the cell's own yellow fill.
  void Number(int row, int column, double value) { worksheet_write_number(sheet, row, column, value, yellow); }
  void Text(int row, int column, const char* text) { worksheet_write_string(sheet, row, column, text, yellow); }
  // A blank with a fill: no value, yet the yellow is there for a rule to override.
  void Blank(int row, int column) { worksheet_write_blank(sheet, row, column, yellow); }
  // An expression rule with the red fill over first:last ("A1", "A10").
  void Expression(const char* formula, int firstRow, int firstColumn, int lastRow, int lastColumn,
                  const char* multiRange = nullptr) {
    // Zero-initialised, so criteria, stop_if_true and other unset fields take the library's
    // defaults.
    lxw_conditional_format rule{};
    rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
    // The library's field is a non-const char*.
    rule.value_string = const_cast<char*>(formula);
    // Null keeps the rule on first:last; otherwise the string lists space-separated areas such as
    // "B1 A5".
    rule.multi_range = const_cast<char*>(multiRange);
    rule.format = red;
    worksheet_conditional_format_range(sheet, firstRow, firstColumn, lastRow, lastColumn, &rule);
  }
  void Rule(lxw_conditional_format rule, int firstRow, int firstColumn, int lastRow, int lastColumn) {
    // Red is added only to types below the two-colour scale; scales and data bars come after it in
    // the library's type order and take no format. The rule is a copy, so the caller's struct is
    // unchanged.
    if (!rule.format && rule.type < LXW_CONDITIONAL_2_COLOR_SCALE) rule.format = red;
    worksheet_conditional_format_range(sheet, firstRow, firstColumn, lastRow, lastColumn, &rule);
  }
};

using SheetWriter = std::function<void(Sheet&)>;

// The book, with the selection (0-based rows and columns) the import takes.
std::vector<std::uint8_t> Book(const SheetWriter& write, int lastRow, int lastColumn) {
  XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Data");
  lxw_format* red = book.AddFormat();
  format_set_bg_color(red, kRed);
  lxw_format* yellow = book.AddFormat();
  format_set_bg_color(yellow, kYellow);
  Sheet parts{book, sheet, red, yellow};
  write(parts);
  // The selection always starts at A1, so lastRow and lastColumn decide which cells produce
  // records.
  worksheet_set_selection(sheet, 0, 0, static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastColumn));
  return book.Build();
}

class ConditionalFormatsTest : public AddinExcelTest {
 protected:
  // Excel 12 is the default; the Excel 11 test passes "11.0". Connect must succeed before any
  // import.
  void Start(const std::string& version = "12.0") {
    StartExcel(version);
    StartReceiver();
    ASSERT_EQ(Connect(), S_OK);
  }
  // Imports the book's selection; the records by cell address.
  std::map<std::string, CellTransferRecord> Import(const std::vector<std::uint8_t>& bytes) {
    OpenBook("Rules.xlsx", bytes);
    // Clearing the receiver keeps records from an earlier import out of this map.
    receiver_->Clear();
    EXPECT_EQ(addin_->ImportRange(1), 0);
    std::map<std::string, CellTransferRecord> cells;
    // Keys are absolute addresses such as "$B$3"; a repeated address keeps the last record.
    for (const CellTransferRecord& cell : receiver_->Cells()) cells[cell.address] = cell;
    // The active cell is read before the book closes, while it still shows where the import left
    // it.
    CRange active(Child(app_, excel_dispid::kActiveCell).DetachDispatch());
    activeCell_ = active.GetAddress(true);
    COleDispatchDriver book = Child(app_, excel_dispid::kActiveWorkbook);
    // The book closes without saving, so the next case's Rules.xlsx opens from its own bytes.
    book.InvokeHelper(excel_dispid::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::MakeVariantBool(false)});
    return cells;
  }
  // The active cell after the last import.
  std::string activeCell_;
  // Which of the cells show the rule's red fill rather than their own yellow.
  static void ExpectFills(const std::map<std::string, CellTransferRecord>& cells,
                          const std::map<std::string, bool>& red) {
    // A missing address makes ASSERT_TRUE return from this helper, skipping the addresses after
    // it.
    for (const auto& [address, filled] : red) {
      SCOPED_TRACE(address);
      ASSERT_TRUE(cells.count(address));
      // The records hold Excel's colour order, hence the Bgr forms.
      EXPECT_EQ(cells.at(address).interiorColor, filled ? kRedBgr : kYellowBgr);
    }
  }
};

lxw_conditional_format CellRule(std::uint8_t criteria, double value, double maximum = 0) {
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_CELL;
  rule.criteria = criteria;
  rule.value = value;
  // Both value and min_value are set: single-value criteria read value, while between and
  // not-between read min_value with max_value. Equal to 10 leaves max_value at 0, unused.
  rule.min_value = value;
  rule.max_value = maximum;
  return rule;
}

TEST_F(ConditionalFormatsTest, CellValueOperatorsFillOnlyTheHoldingCell) {
  struct Case {
    const char* name;
    lxw_conditional_format rule;
    double holding;
    double failing;
  };
  const Case cases[] = {
      {"between 10 and 20", CellRule(LXW_CONDITIONAL_CRITERIA_BETWEEN, 10, 20), 15, 25},
      {"not between 10 and 20", CellRule(LXW_CONDITIONAL_CRITERIA_NOT_BETWEEN, 10, 20), 25, 15},
      {"equal to 10", CellRule(LXW_CONDITIONAL_CRITERIA_EQUAL_TO, 10), 10, 11},
      {"not equal to 10", CellRule(LXW_CONDITIONAL_CRITERIA_NOT_EQUAL_TO, 10), 11, 10},
      {"greater than 10", CellRule(LXW_CONDITIONAL_CRITERIA_GREATER_THAN, 10), 11, 10},
      {"less than 10", CellRule(LXW_CONDITIONAL_CRITERIA_LESS_THAN, 10), 9, 10},
      {"at least 10", CellRule(LXW_CONDITIONAL_CRITERIA_GREATER_THAN_OR_EQUAL_TO, 10), 10, 9},
      {"at most 10", CellRule(LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO, 10), 10, 11},
  };
  Start();
  // One row per operator, from row 3: B holds, C fails.
  const int firstRow = 2;
  // Eight operators on 0-based rows 2 to 9, so the selection is A1:C10 (lastRow 2 + 8 - 1 = 9,
  // lastColumn 2).
  const auto cells = Import(Book(
      [&](Sheet& s) {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
          s.Number(firstRow + i, 1, cases[i].holding);
          s.Number(firstRow + i, 2, cases[i].failing);
          // Each rule covers only B and C of its own row, so it cannot fill another operator's
          // cells.
          s.Rule(cases[i].rule, firstRow + i, 1, firstRow + i, 2);
        }
      },
      firstRow + static_cast<int>(std::size(cases)) - 1, 2));
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].name);
    // 0-based row 2 plus 1 is Excel row "3" for the first case.
    const std::string row = std::to_string(firstRow + 1 + i);
    ExpectFills(cells, {{"$B$" + row, true}, {"$C$" + row, false}});
  }
}

TEST_F(ConditionalFormatsTest, ExpressionsAreMovedToEachCell) {
  struct Case {
    const char* name;
    SheetWriter write;
    int lastRow, lastColumn;
    std::map<std::string, bool> red;
  };
  const Case cases[] = {
      {"=$B1>5 on A1:A10: B moves by row",
       [](Sheet& s) {
         // B4 holds 9. From the origin A1, $B1 becomes $B4 in A4, and 9 > 5 gives red; A3 reads an
         // empty B3.
         s.Number(3, 1, 9);
         for (int r = 0; r < 10; ++r) s.Blank(r, 0);
         s.Expression("=$B1>5", 0, 0, 9, 0);
       },
       9, 0, {{"$A$4", true}, {"$A$3", false}, {"$A$1", false}}},
      {"=B$1>5 on A1:C10: row 1 kept, column moved",
       [](Sheet& s) {
         // With B$1 the row stays 1 and the column shifts: C4 reads D1 (9), while B4 and A4 read
         // the empty C1 and B1.
         s.Number(0, 3, 9);  // D1
         for (int c = 0; c < 3; ++c) s.Blank(3, c);
         s.Expression("=B$1>5", 0, 0, 9, 2);
       },
       3, 2, {{"$C$4", true}, {"$B$4", false}, {"$A$4", false}}},
      {"=A1=B1: the last reference moves too",
       [](Sheet& s) {
         // A2 and B2 both hold 3, so A2 is equal; A3 compares 1 with 2.
         s.Number(1, 0, 3), s.Number(1, 1, 3), s.Number(2, 0, 1), s.Number(2, 1, 2);
         s.Expression("=A1=B1", 0, 0, 4, 0);
       },
       2, 0, {{"$A$2", true}, {"$A$3", false}}},
      {"=\"B2\"=$A1: the text stays",
       [](Sheet& s) {
         // The "B2" inside quotes is text and must not move: A3 holds the text B2, so it matches,
         // while A4 holds x.
         s.Text(2, 0, "B2"), s.Text(3, 0, "x");
         s.Expression("=\"B2\"=$A1", 0, 0, 4, 0);
       },
       3, 0, {{"$A$3", true}, {"$A$4", false}}},
      {"=MOD(ROW(),2)=0: every other row",
       [](Sheet& s) {
         // ROW() names no cell, so only the row number decides: rows 2 and 4 are even.
         for (int r = 0; r < 4; ++r) s.Blank(r, 0);
         s.Expression("=MOD(ROW(),2)=0", 0, 0, 3, 0);
       },
       3, 0, {{"$A$1", false}, {"$A$2", true}, {"$A$3", false}, {"$A$4", true}}},
      // Excel's Address stops before 255 characters, leaving out E100.
      {"=E100=1 on 51 areas listed bottom up: the origin from all areas",
       [](Sheet& s) {
         // Rows 200 down to 100 in steps of 2 make 51 areas, with E100 last.
         static const std::string areas = [] {
           std::string text;
           for (int row = 200; row >= 100; row -= 2) text += (text.empty() ? "E" : " E") + std::to_string(row);
           return text;
         }();
         // E100 and E102 hold 1. With E100 as the origin, E102 reads E102. Taking E102, the top of
         // the shortened address, as the origin would make E100 read the empty E98 and miss.
         s.Number(99, 4, 1);
         s.Number(101, 4, 1);
         s.Expression("=E100=1", 99, 4, 99, 4, areas.c_str());
       },
       101, 4, {{"$E$100", true}, {"$E$102", true}}},
  };
  // One Excel serves all cases; each case opens and closes its own book.
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFills(Import(Book(c.write, c.lastRow, c.lastColumn)), c.red);
  }
}

TEST_F(ConditionalFormatsTest, ASheetNameInQuotesStaysAndItsCellMoves) {
  Start();
  XlsxFixture book;
  lxw_worksheet* data = book.AddSheet("Data");
  lxw_worksheet* plan = book.AddSheet("Q1 Plan");
  lxw_format* red = book.AddFormat();
  format_set_bg_color(red, kRed);
  // The sheet name has a space, so the formula must keep it quoted while the A1 after it moves.
  worksheet_write_number(plan, 2, 0, 1, nullptr);  // 'Q1 Plan'!A3
  lxw_conditional_format rule{};
  rule.type = LXW_CONDITIONAL_TYPE_FORMULA;
  // Relative to the origin A1, Data!A3 reads 'Q1 Plan'!A3, which holds 1; Data!A2 reads the empty
  // 'Q1 Plan'!A2.
  rule.value_string = const_cast<char*>("='Q1 Plan'!A1>0");
  rule.format = red;
  worksheet_conditional_format_range(data, 0, 0, 4, 0, &rule);
  // The rule spans A1:A5 but the selection is A1:A4, so four records come back.
  worksheet_set_selection(data, 0, 0, 3, 0);
  const auto cells = Import(book.Build());
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells.at("$A$3").interiorColor, kRedBgr);
  EXPECT_NE(cells.at("$A$2").interiorColor, kRedBgr);
}

TEST_F(ConditionalFormatsTest, TextAndBlankRulesHoldPerCellAndScalesChangeNothing) {
  lxw_conditional_format text{};
  text.type = LXW_CONDITIONAL_TYPE_TEXT;
  text.criteria = LXW_CONDITIONAL_CRITERIA_TEXT_CONTAINING;
  text.value_string = const_cast<char*>("ab");
  lxw_conditional_format blanks{};
  blanks.type = LXW_CONDITIONAL_TYPE_BLANKS;
  lxw_conditional_format scale{};
  scale.type = LXW_CONDITIONAL_2_COLOR_SCALE;
  lxw_conditional_format bar{};
  bar.type = LXW_CONDITIONAL_DATA_BAR;
  Start();
  const auto cells = Import(Book(
      [&](Sheet& s) {
        // A1 contains "ab" and A2 does not; B1 is blank and B2 is not.
        s.Text(0, 0, "xaby"), s.Text(1, 0, "zz");
        s.Blank(0, 1), s.Text(1, 1, "x");
        s.Number(0, 2, 1), s.Number(1, 2, 9);
        s.Rule(text, 0, 0, 1, 0);
        s.Rule(blanks, 0, 1, 1, 1);
        // Scales and bars on column C get no format from Rule, so C1 and C2 keep their yellow.
        s.Rule(scale, 0, 2, 1, 2);
        s.Rule(bar, 0, 2, 1, 2);
      },
      1, 2));
  ExpectFills(cells, {{"$A$1", true}, {"$A$2", false}, {"$B$1", true}, {"$B$2", false}, {"$C$1", false},
                      {"$C$2", false}});
}

// Four rules on B1 by priority: 1 and 2 fill (red, blue), 3 holds with stop
// if true and sets italic, 4 is an expression that would strike through.
TEST_F(ConditionalFormatsTest, HigherPrioritiesStandAndStopIfTrueEndsTheLowerOnes) {
  Start();
  const auto cells = Import(Book(
      [](Sheet& s) {
        s.Number(0, 0, 1);
        s.Number(0, 1, 5);
        lxw_format* blue = s.book.AddFormat();
        format_set_bg_color(blue, kBlue);
        lxw_format* italic = s.book.AddFormat();
        format_set_italic(italic);
        lxw_format* struck = s.book.AddFormat();
        format_set_font_strikeout(struck);
        // Added first, this rule has the highest priority; 5 > 1 holds, so its red stands over the
        // blue of the next rule, which also holds.
        s.Rule(CellRule(LXW_CONDITIONAL_CRITERIA_GREATER_THAN, 1), 0, 1, 0, 1);
        lxw_conditional_format second = CellRule(LXW_CONDITIONAL_CRITERIA_GREATER_THAN, 2);
        second.format = blue;
        s.Rule(second, 0, 1, 0, 1);
        lxw_conditional_format third = CellRule(LXW_CONDITIONAL_CRITERIA_GREATER_THAN, 3);
        third.format = italic;
        third.stop_if_true = LXW_TRUE;
        // 5 > 3 holds and stop_if_true is set, so the fourth rule is never applied.
        s.Rule(third, 0, 1, 0, 1);
        lxw_conditional_format fourth{};
        fourth.type = LXW_CONDITIONAL_TYPE_FORMULA;
        fourth.value_string = const_cast<char*>("=TRUE");
        fourth.format = struck;
        s.Rule(fourth, 0, 1, 0, 1);
      },
      0, 1));
  const CellTransferRecord& b1 = cells.at("$B$1");
  EXPECT_EQ(b1.interiorColor, kRedBgr);
  EXPECT_EQ(b1.italic, 1);
  EXPECT_EQ(b1.strikethrough, 0);
  // The fourth rule, an expression, would have made B1 the active cell.
  EXPECT_EQ(activeCell_, "$A$1");
}

TEST_F(ConditionalFormatsTest, AFontRuleKeepsTheFillAndABorderRuleOnlyItsEdges) {
  Start();
  const auto cells = Import(Book(
      [](Sheet& s) {
        lxw_format* bold = s.book.AddFormat();
        format_set_bold(bold);
        lxw_format* boxed = s.book.AddFormat();
        format_set_border(boxed, LXW_BORDER_THIN);
        format_set_border_color(boxed, kBlue);
        lxw_format* crossed = s.book.AddFormat();
        format_set_diag_type(crossed, LXW_DIAGONAL_BORDER_UP);
        format_set_diag_border(crossed, LXW_BORDER_MEDIUM);
        s.Number(0, 0, 1);
        // B1 is written with only the diagonal format, not the yellow helper, so its own format is
        // the crossing line.
        worksheet_write_number(s.sheet, 0, 1, 1, crossed);
        lxw_conditional_format font{};
        font.type = LXW_CONDITIONAL_TYPE_FORMULA;
        font.value_string = const_cast<char*>("=TRUE");
        font.format = bold;
        s.Rule(font, 0, 0, 0, 0);
        // A copy of the always-true font rule, with only the format swapped to the blue box.
        lxw_conditional_format border = font;
        border.format = boxed;
        s.Rule(border, 0, 1, 0, 1);
      },
      0, 1));
  const CellTransferRecord& a1 = cells.at("$A$1");
  // A font-only rule leaves the cell's own yellow fill in place.
  EXPECT_EQ(a1.interiorColor, kYellowBgr);
  EXPECT_EQ(a1.bold, 1);
  const CellTransferRecord& b1 = cells.at("$B$1");
  for (const TransferBorder* edge : {&b1.leftBorder, &b1.topBorder, &b1.rightBorder, &b1.bottomBorder}) {
    EXPECT_EQ(edge->color, kBlueBgr);
    EXPECT_EQ(edge->priority, 1);
  }
  EXPECT_NE(b1.diagonalUp.lineStyle, 0);  // the cell's own diagonal, untouched
}

TEST_F(ConditionalFormatsTest, Excel11FormulasAreUsedAsExcelGivesThem) {
  Start("11.0");
  const auto cells = Import(Book(
      [](Sheet& s) {
        s.Number(3, 1, 9);
        for (int r = 0; r < 5; ++r) s.Blank(r, 0);
        // The rule is the same as in the Excel 12 expression case, but the selection stops at A5.
        s.Expression("=$B1>5", 0, 0, 9, 0);
      },
      4, 0));
  // Excel 11 moves the formula to the active cell, which each cell becomes.
  ExpectFills(cells, {{"$A$4", true}, {"$A$3", false}, {"$A$5", false}});
  // Taking Excel 11's formula as given raises no message box.
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

TEST_F(ConditionalFormatsTest, AMoveOffTheSheetUsesTheCellItself) {
  Start();
  const auto cells = Import(Book(
      [](Sheet& s) {
        s.Number(4, 0, 1);  // A5
        // The rule's areas are B1 and A5, and only A5 lies in the A1:A5 selection.
        s.Expression("=A1>0", 0, 1, 0, 1, "B1 A5");
      },
      4, 0));
  // The origin is B1 (A5 is not above it): A1 moves to column 0 for A5.
  EXPECT_EQ(cells.at("$A$5").interiorColor, kRedBgr);
  // The failed move is reported once, and the import still evaluates A5.
  EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Failed to get the absolute address: 5, 1."});
}

TEST_F(ConditionalFormatsTest, AFailingExcelCallLeavesTheCellsOwnFormat) {
  const char* const members[] = {"Range.FormatConditions", "FormatConditions.Count", "FormatConditions.Item",
                                 "FormatCondition.Type",   "FormatCondition.Formula1", "Worksheet.Evaluate",
                                 "Range.Activate"};
  Start();
  for (const char* member : members) {
    SCOPED_TRACE(member);
    // The failure is set before the book is built and imported, so the import's own call to this
    // member fails.
    plat::SetExcelMemberFailure(member, XL_E_METHOD_FAILED);
    const auto cells = Import(Book(
        [](Sheet& s) {
          s.Number(0, 0, 1);
          s.Expression("=TRUE", 0, 0, 0, 0);
        },
        0, 0));
    ExpectFills(cells, {{"$A$1", false}});
    // Resetting to S_OK makes each member the only failing call in its round.
    plat::SetExcelMemberFailure(member, S_OK);
  }
}

}  // namespace
