// Range.FormatConditions over a workbook of conditional formats: cell →
// condition (by priority) → member → exact value, from Excel 12 on and as
// Excel 11 showed them.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/com/bstr.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_errors.h"
#include "tests/platform/excel/workbook_views_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::TextArg;
using gridora::testing::XlsxFixture;
namespace id = excel_dispid;

// Excel's Color properties order the bytes blue, green, red, so the kBlue font reads back as
// 0xFF0000 and the kRed fill as 0x0000FF.
constexpr lxw_color_t kRed = 0xFF0000;
constexpr lxw_color_t kBlue = 0x0000FF;
// Excel's xlEdgeLeft index, passed as the argument of Borders.
constexpr LONG xlLeft = -4131;
// The areas are E100, E102, … E198, each one row apart from the next, so no two of them merge.
constexpr int kSpreadAreas = 50;  // areas of the E column rule: its address passes 255 characters

// Zero-initialises the rule, so any criteria and values not set afterwards stay zero.
lxw_conditional_format Rule(std::uint8_t type, lxw_format* format) {
  lxw_conditional_format rule{};
  rule.type = type;
  rule.format = format;
  return rule;
}

// Both rules cover B1:B5 (rows 0–4, column 1): between 10 and 20 in red, and greater than 12 in
// bold blue with stop-if-true. B3's value of 15 meets both.
void AddCellRules(lxw_worksheet* sheet, lxw_format* red, lxw_format* bold) {
  lxw_conditional_format between = Rule(LXW_CONDITIONAL_TYPE_CELL, red);
  between.criteria = LXW_CONDITIONAL_CRITERIA_BETWEEN;
  between.min_value = 10;
  between.max_value = 20;
  worksheet_conditional_format_range(sheet, 0, 1, 4, 1, &between);
  lxw_conditional_format greater = Rule(LXW_CONDITIONAL_TYPE_CELL, bold);
  greater.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
  greater.value = 12;
  greater.stop_if_true = LXW_TRUE;
  worksheet_conditional_format_range(sheet, 0, 1, 4, 1, &greater);
}

// Adds A1:A10's expression, C1:C5's text, blanks and no-blanks rules, D1:D5's colour scale and
// data bar, and the fifty E areas.
void AddOtherRules(lxw_worksheet* sheet, lxw_format* red, lxw_format* boxed) {
  lxw_conditional_format expression = Rule(LXW_CONDITIONAL_TYPE_FORMULA, boxed);
  expression.value_string = const_cast<char*>("=$B1>5");
  worksheet_conditional_format_range(sheet, 0, 0, 9, 0, &expression);
  lxw_conditional_format text = Rule(LXW_CONDITIONAL_TYPE_TEXT, red);
  text.criteria = LXW_CONDITIONAL_CRITERIA_TEXT_CONTAINING;
  // The embedded quote must come back doubled inside Excel's own SEARCH formula, as "a""b".
  text.value_string = const_cast<char*>("a\"b");
  worksheet_conditional_format_range(sheet, 0, 2, 4, 2, &text);
  lxw_conditional_format blanks = Rule(LXW_CONDITIONAL_TYPE_BLANKS, red);
  worksheet_conditional_format_range(sheet, 0, 2, 4, 2, &blanks);
  lxw_conditional_format filled = Rule(LXW_CONDITIONAL_TYPE_NO_BLANKS, red);
  worksheet_conditional_format_range(sheet, 0, 2, 4, 2, &filled);
  lxw_conditional_format scale = Rule(LXW_CONDITIONAL_2_COLOR_SCALE, nullptr);
  worksheet_conditional_format_range(sheet, 0, 3, 4, 3, &scale);
  lxw_conditional_format bar = Rule(LXW_CONDITIONAL_DATA_BAR, nullptr);
  worksheet_conditional_format_range(sheet, 0, 3, 4, 3, &bar);
  std::string spread;
  // For fifty areas this gives "E100 E102 … E198", separated by spaces, for multi_range.
  for (int i = 0; i < kSpreadAreas; ++i) spread += (i ? " E" : "E") + std::to_string(100 + 2 * i);
  lxw_conditional_format wide = Rule(LXW_CONDITIONAL_TYPE_FORMULA, red);
  wide.value_string = const_cast<char*>("=TRUE");
  wide.multi_range = spread.data();
  // The single cell given here is E100, the first of the areas.
  worksheet_conditional_format_range(sheet, 99, 4, 99, 4, &wide);
}

// Rules in file order: A1:A10 expression; B1:B5 between, greater (stop);
// C1:C5 text, blanks, no blanks; D1:D5 colour scale, data bar; the E areas.
std::vector<std::uint8_t> ConditionsWorkbook() {
  XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Rules");
  // B3 = 15: between 10 and 20 and also above 12.
  worksheet_write_number(sheet, 2, 1, 15, nullptr);
  lxw_format* red = fixture.AddFormat();
  format_set_bg_color(red, kRed);
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  format_set_font_color(bold, kBlue);
  lxw_format* boxed = fixture.AddFormat();
  format_set_border(boxed, LXW_BORDER_THIN);
  AddCellRules(sheet, red, bold);
  AddOtherRules(sheet, red, boxed);
  // The greater rule comes first although the file lists it second.
  fixture.EditConditionRule(1, 1, [](pugi::xml_node rule) { rule.attribute("priority") = "3"; });
  // The rule index counts from zero in file order, so 1 is the between rule and 2 the greater one.
  // After these edits, B3's Item 1 is greater and Item 2 is between. Rules 3 and 4 (text and
  // blanks) lose their formulas, yet their Formula1 must still read back.
  fixture.EditConditionRule(1, 2, [](pugi::xml_node rule) { rule.attribute("priority") = "1"; });
  // Saved without formulas, as some writers do: Excel's own stand in.
  for (int rule : {3, 4})
    fixture.EditConditionRule(1, rule, [](pugi::xml_node node) { node.remove_child("formula"); });
  return fixture.Build();
}

// Expects VT_NULL, which the conditions return for a property their format leaves unset.
struct Null {};
// Expects the read to fail with this SCODE.
struct Failing {
  SCODE code;
};
using ConditionValue = std::variant<LONG, std::string, bool, Null, Failing>;

// One probe: a cell, a one-based condition index and a chain of members, plus the value or failure
// the last member must give.
struct ConditionCase {
  const char* cell;
  LONG condition;  // Item index
  std::vector<std::pair<DISPID, LONG>> path;  // members (with an argument, or 0), the last one read
  ConditionValue expected;
};

class FormatConditionsTest : public gridora::testing::WorkbookViewsTest {
 protected:
  void SetUp() override {
    WorkbookViewsTest::SetUp();
    // Rewritten before every test, so a test that overwrites rules.xlsx before opening it leaves
    // no trace in the next one.
    WriteFile("rules.xlsx", ConditionsWorkbook());
  }

  // Opens C:\rules.xlsx through Workbooks.Open and returns its first worksheet; Item is one-based.
  COleDispatchDriver Sheet(COleDispatchDriver& app) {
    COleDispatchDriver books = Child(app, id::kWorkbooks);
    IDispatch* book = nullptr;
    books.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &book, {TextArg("C:\\rules.xlsx")});
    COleDispatchDriver opened(book);
    COleDispatchDriver sheets = Child(opened, id::kWorksheets);
    return Item(sheets, plat::MakeVariantI4(1));
  }

  static COleDispatchDriver Conditions(COleDispatchDriver& sheet, const std::string& cell) {
    COleDispatchDriver range = RangeOf(sheet, cell);
    return Child(range, id::kFormatConditions);
  }

  // Walks the path from the condition object. Every member but the last must return a dispatch;
  // the last value goes back to the caller, which clears it.
  static VARIANT Read(COleDispatchDriver& sheet, const ConditionCase& c) {
    COleDispatchDriver conditions = Conditions(sheet, c.cell);
    COleDispatchDriver object = Item(conditions, plat::MakeVariantI4(c.condition));
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      VARIANT value;
      VariantInit(&value);
      const auto [member, argument] = c.path[i];
      // A nonzero argument calls the member with it, as Borders(xlEdgeLeft) needs; zero means a
      // plain property get, so a member whose argument is 0 cannot be expressed.
      if (argument != 0) {
        object.InvokeHelper(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, VT_VARIANT, &value,
                            {plat::MakeVariantI4(argument)});
      } else {
        object.GetProperty(member, VT_VARIANT, &value);
      }
      if (i + 1 == c.path.size()) return value;
      // The driver owns the intermediate dispatch, so that VARIANT is not cleared here.
      object = COleDispatchDriver(value.pdispVal);  // takes the reference
    }
    // Reached only with an empty path; Check reads path.back(), so every case needs at least one
    // member.
    return {};
  }

  static void Check(COleDispatchDriver& sheet, const std::vector<ConditionCase>& cases) {
    for (const ConditionCase& c : cases) {
      SCOPED_TRACE(std::string(c.cell) + " #" + std::to_string(c.condition) + " member " +
                   std::to_string(c.path.back().first));
      VARIANT value;
      VariantInit(&value);
      // Failure runs the read and returns its SCODE with a message. An expected failure is checked
      // by its code alone.
      const auto failure = Failure([&] { value = Read(sheet, c); });
      if (const auto* failing = std::get_if<Failing>(&c.expected)) {
        EXPECT_EQ(failure.first, failing->code);
        continue;
      }
      ASSERT_EQ(failure.first, S_OK) << failure.second;
      if (const auto* number = std::get_if<LONG>(&c.expected)) {
        ASSERT_EQ(value.vt, VT_I4);
        EXPECT_EQ(value.lVal, *number);
      } else if (const auto* text = std::get_if<std::string>(&c.expected)) {
        ASSERT_EQ(value.vt, VT_BSTR);
        EXPECT_EQ(plat::BstrToUtf8(value.bstrVal), *text);
      } else if (const auto* flag = std::get_if<bool>(&c.expected)) {
        ASSERT_EQ(value.vt, VT_BOOL);
        // VARIANT_TRUE is -1, not 1, so truth is tested against VARIANT_FALSE.
        EXPECT_EQ(value.boolVal != VARIANT_FALSE, *flag);
      } else {
        EXPECT_EQ(value.vt, VT_NULL);
      }
      // Frees any BSTR the read returned.
      VariantClear(&value);
    }
  }

  static LONG Count(COleDispatchDriver& sheet, const std::string& cell) {
    COleDispatchDriver conditions = Conditions(sheet, cell);
    return Long(conditions, id::kCount);
  }
};

TEST_F(FormatConditionsTest, CellRulesByPriorityWithTheirFormats) {
  COleDispatchDriver sheet = Sheet(app_);
  // B3 has its two B rules and A3 only its expression. B3:C3 adds up both cells' rules, 2 + 3 = 5,
  // and F1 has none.
  EXPECT_EQ(Count(sheet, "B3"), 2);
  EXPECT_EQ(Count(sheet, "A3"), 1);
  EXPECT_EQ(Count(sheet, "B3:C3"), 5);  // the rules of every cell of the range
  EXPECT_EQ(Count(sheet, "F1"), 0);
  // Type 1 is xlCellValue. Operator 5 is xlGreater and 1 is xlBetween, so priority 1 is the
  // greater rule. It has one formula, so Formula2 fails, and Item 3 is past the two rules.
  Check(sheet, {
      {"B3", 1, {{id::kType, 0}}, LONG{1}},
      {"B3", 1, {{id::kOperator, 0}}, LONG{5}},  // greater, priority 1
      {"B3", 1, {{id::kFormula1, 0}}, std::string("=12")},
      {"B3", 1, {{id::kFormula2, 0}}, Failing{XL_E_METHOD_FAILED}},  // one formula
      {"B3", 1, {{id::kStopIfTrue, 0}}, true},
      {"B3", 1, {{id::kFont, 0}, {id::kBold, 0}}, true},
      {"B3", 1, {{id::kFont, 0}, {id::kColor, 0}}, LONG{0xFF0000}},
      {"B3", 1, {{id::kFont, 0}, {id::kItalic, 0}}, Null{}},  // the format leaves it
      {"B3", 1, {{id::kFont, 0}, {id::kName, 0}}, Null{}},
      {"B3", 1, {{id::kInterior, 0}, {id::kColor, 0}}, Null{}},
      {"B3", 1, {{id::kBorders, xlLeft}, {id::kLineStyle, 0}}, Null{}},
      {"B3", 2, {{id::kOperator, 0}}, LONG{1}},
      {"B3", 2, {{id::kFormula1, 0}}, std::string("=10")},
      {"B3", 2, {{id::kFormula2, 0}}, std::string("=20")},
      {"B3", 2, {{id::kStopIfTrue, 0}}, false},
      {"B3", 2, {{id::kInterior, 0}, {id::kColor, 0}}, LONG{0x0000FF}},  // the fill's bgColor
      {"B3", 2, {{id::kInterior, 0}, {id::kPattern, 0}}, LONG{1}},
      {"B3", 2, {{id::kAppliesTo, 0}, {id::kAddress, 0}}, std::string("$B$1:$B$5")},
      {"B3", 3, {{id::kType, 0}}, Failing{DISP_E_BADINDEX}},
  });
}

TEST_F(FormatConditionsTest, ExpressionTextBlankAndOtherRules) {
  COleDispatchDriver sheet = Sheet(app_);
  // Types 2, 9, 10, 13, 3 and 4 are Excel's expression, text, blanks, no-blanks, colour scale and
  // data bar. Border 10 is the right edge with weight 2 (thin), and 5 is a diagonal. C2's formulas
  // refer to C1, the range's first cell.
  Check(sheet, {
      {"A3", 1, {{id::kType, 0}}, LONG{2}},
      {"A3", 1, {{id::kFormula1, 0}}, std::string("=$B1>5")},  // as stored, for the first cell
      {"A3", 1, {{id::kOperator, 0}}, Failing{XL_E_METHOD_FAILED}},
      {"A3", 1, {{id::kBorders, xlLeft}, {id::kLineStyle, 0}}, LONG{1}},
      {"A3", 1, {{id::kBorders, 10}, {id::kWeight, 0}}, LONG{2}},
      {"A3", 1, {{id::kBorders, 5}, {id::kLineStyle, 0}}, Failing{DISP_E_BADINDEX}},  // no diagonals
      {"A3", 1, {{id::kFont, 0}, {id::kBold, 0}}, Null{}},
      {"C2", 1, {{id::kType, 0}}, LONG{9}},
      {"C2", 1, {{id::kFormula1, 0}}, std::string("=NOT(ISERROR(SEARCH(\"a\"\"b\",C1)))")},
      {"C2", 2, {{id::kType, 0}}, LONG{10}},
      {"C2", 2, {{id::kFormula1, 0}}, std::string("=LEN(TRIM(C1))=0")},
      {"C2", 3, {{id::kType, 0}}, LONG{13}},
      {"C2", 3, {{id::kFormula1, 0}}, std::string("=LEN(TRIM(C1))>0")},
      {"D5", 1, {{id::kType, 0}}, LONG{3}},
      {"D5", 1, {{id::kStopIfTrue, 0}}, false},
      {"D5", 1, {{id::kAppliesTo, 0}, {id::kAddress, 0}}, std::string("$D$1:$D$5")},
      {"D5", 1, {{id::kFormula1, 0}}, Failing{DISP_E_MEMBERNOTFOUND}},
      {"D5", 1, {{id::kInterior, 0}}, Failing{DISP_E_MEMBERNOTFOUND}},
      {"D5", 2, {{id::kType, 0}}, LONG{4}},
  });
}

// Excel cuts a multi-area Address before the area that passes 255
// characters; the areas themselves are all there.
TEST_F(FormatConditionsTest, LongAppliesToAddressIsCut) {
  COleDispatchDriver sheet = Sheet(app_);
  COleDispatchDriver conditions = Conditions(sheet, "E102");
  COleDispatchDriver condition = Item(conditions, plat::MakeVariantI4(1));
  COleDispatchDriver applies = Child(condition, id::kAppliesTo);
  std::string first36;  // 36 areas of 6 characters and their commas: 251; a 37th would make 258
  // Each "$E$1xx" is six characters; 36 of them with 35 commas make 251.
  for (int i = 0; i < 36; ++i) first36 += (i ? ",$E$" : "$E$") + std::to_string(100 + 2 * i);
  EXPECT_EQ(Text(applies, id::kAddress), first36);
  COleDispatchDriver areas = Child(applies, id::kAreas);
  // The cut reaches only the text: all fifty areas are still counted.
  EXPECT_EQ(Long(areas, id::kCount), kSpreadAreas);
}

// A1:A5 hold 100, 5, 1234.5, 70 and 20 (in "0.0"), in a column wide enough
// for "1,234.50 €". By priority: a rule
// that stops the others where the value is 70 (bold only), one that shows
// values above 50 in euros, one that shows values below 10 as percentages.
std::vector<std::uint8_t> PricesWorkbook() {
  XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Prices");
  lxw_format* oneDecimal = fixture.AddFormat();
  format_set_num_format(oneDecimal, "0.0");
  // Column A is 12 wide so the euro text fits the cell.
  worksheet_set_column(sheet, 0, 0, 12, nullptr);
  int row = 0;
  for (double value : {100.0, 5.0, 1234.5, 70.0}) worksheet_write_number(sheet, row++, 0, value, nullptr);
  // Only A5 carries its own "0.0" format; the others are General.
  worksheet_write_number(sheet, row, 0, 20.0, oneDecimal);
  lxw_format* bold = fixture.AddFormat();
  format_set_bold(bold);
  lxw_format* euros = fixture.AddFormat();
  format_set_num_format(euros, "#,##0.00_-\"€\"");
  lxw_format* percent = fixture.AddFormat();
  format_set_num_format(percent, "0.0%");
  lxw_conditional_format stop = Rule(LXW_CONDITIONAL_TYPE_FORMULA, bold);
  // Added first, it gets priority 1, ahead of the euro and percent rules.
  stop.value_string = const_cast<char*>("=$A1=70");
  stop.stop_if_true = LXW_TRUE;
  worksheet_conditional_format_range(sheet, 0, 0, 4, 0, &stop);
  lxw_conditional_format above = Rule(LXW_CONDITIONAL_TYPE_CELL, euros);
  above.criteria = LXW_CONDITIONAL_CRITERIA_GREATER_THAN;
  above.value = 50;
  worksheet_conditional_format_range(sheet, 0, 0, 4, 0, &above);
  lxw_conditional_format small = Rule(LXW_CONDITIONAL_TYPE_FORMULA, percent);
  small.value_string = const_cast<char*>("=A1<10");
  worksheet_conditional_format_range(sheet, 0, 0, 4, 0, &small);
  return fixture.Build();
}

TEST_F(FormatConditionsTest, TextFollowsTheNumberFormatOfTheRuleInForce) {
  // Replaces the conditions workbook before Sheet opens rules.xlsx.
  WriteFile("rules.xlsx", PricesWorkbook());
  COleDispatchDriver sheet = Sheet(app_);
  // A1 is 100 > 50, so euros. A2 is 5 < 10, so 5 shows as 500.0%. A3 is 1234.5 > 50, so euros
  // again.
  const std::pair<const char*, const char*> shown[] = {
      {"A1", "100.00 €"}, {"A2", "500.0%"}, {"A3", "1,234.50 €"},
      {"A4", "70"},  // the stopping rule holds first
      {"A5", "20.0"},  // no rule holds: the cell's own format
  };
  for (const auto& [cell, text] : shown) {
    COleDispatchDriver range = RangeOf(sheet, cell);
    EXPECT_EQ(Text(range, id::kText), text) << cell;
  }
}

// A rule's formula past 8,192 characters is damaged and never holds (the
// text is the cell's own); one within the bound holds, however long its
// chain of operators.
TEST_F(FormatConditionsTest, ALongRuleFormulaHoldsOnlyWithinTheBound) {
  XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Prices");
  worksheet_write_number(sheet, 0, 0, 5.0, nullptr);
  worksheet_write_number(sheet, 1, 0, 5.0, nullptr);
  lxw_format* percent = fixture.AddFormat();
  format_set_num_format(percent, "0.0%");
  lxw_conditional_format rule = Rule(LXW_CONDITIONAL_TYPE_FORMULA, percent);
  rule.value_string = const_cast<char*>("=TRUE");
  worksheet_conditional_format_range(sheet, 0, 0, 0, 0, &rule);
  worksheet_conditional_format_range(sheet, 1, 0, 1, 0, &rule);
  // sum(n) is 2n + 1 characters long: 30,000 terms make 60,001, past the bound, and 4,000 make
  // 8,001, within it.
  const auto sum = [](int terms) {
    std::string formula = "1";
    for (int i = 1; i < terms; ++i) formula += "+1";
    return formula + ">0";
  };
  // Rule 0 is A1's and rule 1 is A2's, in the order they were added.
  fixture.EditConditionRule(1, 0, [&](pugi::xml_node node) { node.child("formula").text() = sum(30000).c_str(); });
  fixture.EditConditionRule(1, 1, [&](pugi::xml_node node) { node.child("formula").text() = sum(4000).c_str(); });
  WriteFile("rules.xlsx", fixture.Build());
  COleDispatchDriver opened = Sheet(app_);
  COleDispatchDriver damaged = RangeOf(opened, "A1");
  // The damaged rule never holds, so A1 keeps its General text "5".
  EXPECT_EQ(Text(damaged, id::kText), "5");
  COleDispatchDriver within = RangeOf(opened, "A2");
  EXPECT_EQ(Text(within, id::kText), "500.0%");
}

TEST_F(FormatConditionsTest, ExcelElevenMovesFormulasToTheActiveCell) {
  // The version is set before the application is created, so the new instance behaves as Excel 11.
  plat::SetExcelVersion("11.0");
  COleDispatchDriver old;
  ASSERT_TRUE(old.CreateDispatch(kExcelApplicationProgId));
  COleDispatchDriver sheet = Sheet(old);
  COleDispatchDriver a4 = RangeOf(sheet, "A4");
  // With A4 active, Excel 11 shows relative references from A4, so A1's stored =$B1>5 reads as
  // =$B4>5, three rows down.
  a4.InvokeHelper(id::kActivate, DISPATCH_METHOD, VT_EMPTY, nullptr);
  EXPECT_EQ(Count(sheet, "C2"), 0);  // text and blanks rules were unknown
  EXPECT_EQ(Count(sheet, "D2"), 0);
  Check(sheet, {
      {"A3", 1, {{id::kFormula1, 0}}, std::string("=$B4>5")},
      {"A3", 1, {{id::kAppliesTo, 0}}, Failing{DISP_E_MEMBERNOTFOUND}},
      {"A3", 1, {{id::kStopIfTrue, 0}}, Failing{DISP_E_MEMBERNOTFOUND}},
      {"B3", 2, {{id::kFormula1, 0}}, std::string("=10")},
  });
}

}  // namespace
