// Formulas evaluated over a small book of cached values: tables of formula →
// exact result (its kind and value), and formulas moved by rows and columns.
#include "platform/excel/formula_evaluator.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using plat::xl::CellError;
using plat::xl::CellRange;
using plat::xl::FormulaArray;
using plat::xl::FormulaScalar;
using plat::xl::FormulaValue;
using plat::xl::SheetArea;

// kData and kQuoted index book.sheets: the sheet named "Data", where every check runs, and one
// whose name needs quotes and a doubled apostrophe in a reference.
constexpr std::uint32_t kData = 0;
constexpr std::uint32_t kQuoted = 1;

// Every evaluator test reads this book. Column A of Data holds a number, a number, a text, a
// boolean, a blank at A5, an error, an empty text and a text with extra spaces, so each case can
// reach one kind by its cell. B1 is a number stored as text.
plat::xl::Workbook SmallBook() {
  plat::xl::Workbook book;
  book.sheets.resize(3);
  book.sheets[kData].name = "Data";
  book.sheets[kQuoted].name = "It's";
  book.sheets[2].name = "Chart";
  // The chartsheet has a name but no cells, so a reference to it evaluates to #REF!.
  book.sheets[2].kind = plat::xl::SheetKind::Chartsheet;
  const auto put = [&](std::uint32_t row, std::uint32_t column, plat::xl::CellValue value) {
    book.PutValue(kData, {row, column}, value);
  };
  put(1, 1, 10.0);
  put(2, 1, 20.0);
  put(3, 1, std::string("abc"));
  put(4, 1, true);
  // A5 holds nothing.
  put(6, 1, CellError::NA);
  put(7, 1, std::string());
  put(8, 1, std::string("  Hello   World  "));
  put(1, 2, std::string("5"));
  put(2, 2, -3.5);
  book.PutValue(kQuoted, {1, 1}, 7.0);
  // "Total" names A1:A2 of Data. "Rate" is defined twice, once with no sheet (nullopt) and once
  // for kData, and evaluating on Data is expected to give the sheet's own 0.25.
  book.names.push_back({"Total", "Data!$A$1:$A$2", std::nullopt, false});
  book.names.push_back({"Rate", "0.5", std::nullopt, false});
  book.names.push_back({"Rate", "0.25", kData, false});
  // Loop refers to itself, which the tests expect to end as #NAME? rather than recursing without
  // end.
  book.names.push_back({"Loop", "Loop+1", std::nullopt, false});
  return book;
}

// Area and Array are the expected-side forms of SheetArea and FormulaArray. A case names a
// reference result by sheet index and range, and an array result by its shape and its items in row
// order: {1;2}+{10,20} is 11, 21 in row 1 and 12, 22 in row 2.
struct Area {
  std::uint32_t sheet;
  CellRange range;
};
struct Array {
  std::uint32_t rows, columns;
  std::vector<FormulaScalar> items;
};
using FormulaExpected = std::variant<double, std::string, bool, CellError, Area, Array>;

struct FormulaCase {
  const char* formula;
  FormulaExpected expected;
};

// Reference and array results are compared field by field, because the expected side uses its own
// structs. Any other result is rebuilt as a FormulaValue and compared whole, so the kind must
// match as well as the value (0.0 is not FALSE).
void ExpectResult(const FormulaValue& value, const FormulaExpected& expected, const std::string& formula) {
  SCOPED_TRACE(formula);
  if (const auto* area = std::get_if<Area>(&expected)) {
    const auto* got = std::get_if<SheetArea>(&value);
    // ASSERT_NE leaves only this helper, so a result of the wrong kind skips this case's field
    // checks while the caller's loop goes on to the next case.
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->sheet, area->sheet);
    EXPECT_EQ(got->range, area->range);
  } else if (const auto* array = std::get_if<Array>(&expected)) {
    const auto* got = std::get_if<FormulaArray>(&value);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->rows, array->rows);
    EXPECT_EQ(got->columns, array->columns);
    EXPECT_EQ(got->items, array->items);
  } else {
    // std::visit needs a branch for every alternative; Area and Array were handled above, so their
    // branch is never taken and returns an empty value.
    const FormulaValue want = std::visit([](const auto& held) -> FormulaValue {
      if constexpr (std::is_same_v<std::decay_t<decltype(held)>, Area> ||
                    std::is_same_v<std::decay_t<decltype(held)>, Array>) return {};
      else return held;
    }, expected);
    EXPECT_EQ(value, want);
  }
}

class FormulaEvaluatorTest : public ::testing::Test {
 protected:
  void Check(const std::vector<FormulaCase>& cases) {
    // Every case runs with the active cell at C4 (row 4, column 3) of Data, which is what ROW()
    // and COLUMN() report.
    plat::xl::FormulaContext context{&book_, kData, {4, 3}};
    for (const FormulaCase& c : cases)
      ExpectResult(plat::xl::EvaluateFormula(c.formula, context), c.expected, c.formula);
  }

  // gtest builds a new fixture for each test, so each test starts from a fresh SmallBook.
  plat::xl::Workbook book_ = SmallBook();
};

// The cases fix ^ as left to right ((2^3)^2 = 64) and the unary minus as binding before ^ (-2^2 =
// 4). & binds tighter than =, so 1&2="12" compares "12" with "12". Arithmetic binds before &, so
// ""&0.1+0.2 joins the sum shown as "0.3".
TEST_F(FormulaEvaluatorTest, GrammarAndPrecedence) {
  Check({
      {"=1+2*3", 7.0},
      {"1+2*3", 7.0},
      {"  = 2 ^ 3 ^ 2 ", 64.0},  // left to right
      {"-2^2", 4.0},             // the sign binds before ^
      {"2*-3", -6.0},
      {"50%", 0.5},
      {"-50%*2", -1.0},
      {"(1+2)*3", 9.0},
      {"1&2=\"12\"", true},  // & before comparisons
      {"\"a\"&1/4", std::string("a0.25")},
      {"\"\"&0.1+0.2", std::string("0.3")},
      {"\"\"&1E+20", std::string("1E+20")},
      {"\"a\"&TRUE", std::string("aTRUE")},
      {"\"say \"\"hi\"\"\"", std::string("say \"hi\"")},
      {"true", true},
      {"#REF!", CellError::Ref},
      {"#n/a", CellError::NA},
      {"{1,2,3}", Array{1, 3, {1.0, 2.0, 3.0}}},
      {"{1,\"a\";TRUE,#N/A}", Array{2, 2, {1.0, std::string("a"), true, CellError::NA}}},
      {"{1,-2}*2", Array{1, 2, {2.0, -4.0}}},
      {"{1;2}+{10,20}", Array{2, 2, {11.0, 21.0, 12.0, 22.0}}},
  });
}

// A1:A2:B3 is the smallest range around all its parts. A:C spans all 1048576 rows and 1:3 all
// 16384 columns, and XFD1048576 is the last cell, so XFE1 reads as an unknown name (#NAME?). Sheet
// names match regardless of case (data!A1).
TEST_F(FormulaEvaluatorTest, ReferencesNamesAndSheets) {
  Check({
      {"A1:B2", Area{kData, {{1, 1}, {2, 2}}}},
      {"$b$2:A1", Area{kData, {{1, 1}, {2, 2}}}},
      {"A1:A2:B3", Area{kData, {{1, 1}, {3, 2}}}},
      {"A:C", Area{kData, {{1, 1}, {1048576, 3}}}},
      {"1:3", Area{kData, {{1, 1}, {3, 16384}}}},
      {"XFD1048576", Area{kData, {{1048576, 16384}, {1048576, 16384}}}},
      {"'It''s'!A1", Area{kQuoted, {{1, 1}, {1, 1}}}},
      {"'It''s'!A1*2", 14.0},
      {"data!A1+1", 11.0},
      {"Nope!A1", CellError::Ref},
      {"Chart!A1", CellError::Ref},
      {"Total", Area{kData, {{1, 1}, {2, 1}}}},
      {"SUM(Total)", 30.0},
      {"Rate", 0.25},  // the sheet's own name first
      {"Loop", CellError::Name},
      {"Unknown", CellError::Name},
      {"XFE1", CellError::Name},
      {"A1B", CellError::Name},
      {"LOG10(A1)", CellError::Name},
  });
}

// Values of different kinds compare as numbers before texts before booleans, whatever their
// values. The blank A5 equals 0, "" and FALSE. Of two error operands the left one is the result.
// Any formula the parser cannot read evaluates to #VALUE!.
TEST_F(FormulaEvaluatorTest, ComparisonsEmptiesAndErrors) {
  Check({
      {"\"abc\"=\"ABC\"", true},
      {"\"b\">\"A\"", true},
      {"1<\"0\"", true},       // numbers before texts
      {"\"z\"<FALSE", true},   // texts before booleans
      {"TRUE>1E300", true},
      {"A5=0", true},
      {"A5=\"\"", true},
      {"A5=FALSE", true},
      {"A5+1", 1.0},
      {"A5&\"x\"", std::string("x")},
      {"B1*2", 10.0},  // a text that reads as a number
      {"A6+1", CellError::NA},
      {"1/0+A6", CellError::Div0},  // the left error first
      {"\"x\"+1", CellError::Value},
      {"A1:A2+1", CellError::Value},  // a range for one value
      {"0^0", CellError::Num},
      {"1E308*10", CellError::Num},
      {"", CellError::Value},
      {"=", CellError::Value},
      {"1+", CellError::Value},
      {"(1", CellError::Value},
      {"{1,2;3}", CellError::Value},
      {"\"open", CellError::Value},
      {"1 2", CellError::Value},
      {"2A1", CellError::Value},
  });
}

// AND over a range skips its text (A3), but a single text argument gives #VALUE!. IF without a
// third argument gives FALSE, an empty second argument counts as 0, and IF can return a reference
// unchanged.
TEST_F(FormulaEvaluatorTest, LogicalAndInformationFunctions) {
  Check({
      {"AND(TRUE,1)", true},
      {"AND(A1:A4)", true},  // the text in the range does not count
      {"OR(0,FALSE)", false},
      {"AND(A3)", CellError::Value},
      {"AND(\"x\")", CellError::Value},
      {"OR(A1:A6)", CellError::NA},
      {"NOT(0)", true},
      {"IF(A1>5,\"big\",\"small\")", std::string("big")},
      {"IF(FALSE,1)", false},
      {"IF(TRUE,,2)", 0.0},
      {"IF(TRUE,A1:A2)", Area{kData, {{1, 1}, {2, 1}}}},
      {"IF(A6,1,2)", CellError::NA},
      {"IFERROR(1/0,\"z\")", std::string("z")},
      {"IFERROR(2,\"z\")", 2.0},
      {"ISERROR(A6)", true},
      {"ISNA(A6)", true},
      {"ISNA(1/0)", false},
      {"ISBLANK(A5)", true},
      {"ISBLANK(A7)", false},
      {"ISBLANK(\"\")", false},
      {"ISNUMBER(B1)", false},
      {"ISNUMBER(A1)", true},
      {"ISTEXT(A3)", true},
      {"FOO(1)", CellError::Name},
      {"LEN()", CellError::Value},
      {"LEN(1,2)", CellError::Value},
  });
}

// LEN counts characters, not bytes ("Émile" is 5 though É takes two UTF-8 bytes), and counts 10 as
// the text "10". SEARCH ignores case and takes ? and * wildcards with ~ escaping them; FIND does
// neither.
TEST_F(FormulaEvaluatorTest, TextFunctions) {
  Check({
      {"LEN(\"Émile\")", 5.0},
      {"LEN(A1)", 2.0},
      {"TRIM(A8)", std::string("Hello World")},
      {"LEFT(\"abc\")", std::string("a")},
      {"LEFT(\"abc\",5)", std::string("abc")},
      {"LEFT(\"abc\",-1)", CellError::Value},
      {"RIGHT(\"abc\",2)", std::string("bc")},
      {"MID(\"abcdef\",2,3)", std::string("bcd")},
      {"MID(\"abc\",5,1)", std::string()},
      {"MID(\"abc\",0,1)", CellError::Value},
      {"SEARCH(\"C\",\"abc\")", 3.0},
      {"SEARCH(\"a*c\",\"xxabc\")", 3.0},
      {"SEARCH(\"b?\",\"abcb\",3)", CellError::Value},
      {"SEARCH(\"~*\",\"a*b\")", 2.0},
      {"FIND(\"C\",\"abc\")", CellError::Value},
      {"FIND(\"c\",\"abcabc\",4)", 6.0},
      {"UPPER(\"émile\")", std::string("ÉMILE")},
      {"LOWER(\"ABC\")", std::string("abc")},
      {"EXACT(\"a\",\"A\")", false},
      {"VALUE(\"1.5e1\")", 15.0},
      {"VALUE(\" 50% \")", 0.5},
      {"VALUE(\"x\")", CellError::Value},
      {"VALUE(TRUE)", CellError::Value},
  });
}

// MOD takes the divisor's sign (-3 mod 2 is 1), and ROUND rounds halves away from zero. In
// SUM(A1:A4,B1,TRUE) only the range's numbers add (30), the text "5" reached through B1 adds
// nothing, and the literal TRUE adds 1. COUNTIF(A:A,"") is 1048576 rows less the six of A1:A8 not
// blank or empty text.
TEST_F(FormulaEvaluatorTest, NumberAndListFunctions) {
  Check({
      {"MOD(-3,2)", 1.0},
      {"MOD(5,0)", CellError::Div0},
      {"ABS(-2)", 2.0},
      {"INT(-1.5)", -2.0},
      {"ROUND(2.675,2)", 2.68},
      {"ROUND(-2.5,0)", -3.0},
      {"ROUND(1234,-2)", 1200.0},
      {"SUM(A1:A4,B1,TRUE)", 31.0},  // in ranges only numbers count
      {"SUM(\"5\",1)", 6.0},
      {"SUM(A1:A6)", CellError::NA},
      {"AVERAGE(A1:A2)", 15.0},
      {"AVERAGE(A3)", CellError::Div0},
      {"MIN(A1:A2,B2)", -3.5},
      {"MAX(A1:A3)", 20.0},
      {"MAX(A3)", 0.0},
      {"COUNT(A1:A8)", 2.0},
      {"COUNTA(A1:A8)", 7.0},
      {"COUNTIF(A1:A8,\">15\")", 1.0},
      {"COUNTIF(A1:A8,\"A*\")", 1.0},
      {"COUNTIF(A1:A8,\"\")", 2.0},  // A5 empty and A7 ""
      {"COUNTIF(A1:A8,10)", 1.0},
      {"COUNTIF(A1:A8,TRUE)", 1.0},
      {"COUNTIF(A:A,\"\")", 1048570.0},
      {"COUNTIF(1,1)", CellError::Value},
      {"ROW()", 4.0},  // the active cell
      {"COLUMN()", 3.0},
      {"ROW(B7:C9)", 7.0},
      {"COLUMN(Data!C2)", 3.0},
      {"ROW(1)", CellError::Value},
      {"MOD(ROW(),2)=0", true},
  });
}

struct MoveCase {
  const char* formula;
  std::int64_t rows, columns;
  const char* expected;
};

// MoveFormula shifts relative rows and columns and leaves $-anchored parts, quoted text, sheet
// prefixes, function names such as LOG10, and tokens that are no reference (A1B, Total) as they
// were. A part moved off the grid becomes #REF!, such as column XFD plus one or row 1 minus one.
TEST(MoveFormulaTest, RelativePartsMoveAndTheRestStays) {
  const MoveCase moves[] = {
      {"=$B1>5", 3, 0, "=$B4>5"},
      {"=B$1>5", 3, 2, "=D$1>5"},
      {"=A1=B1", 1, 1, "=B2=C2"},
      {"=\"B2\"=$A1", 1, 0, "=\"B2\"=$A2"},
      {"='Q1 Plan'!A1>0", 1, 0, "='Q1 Plan'!A2>0"},
      {"=LOG10(A1)>1", 1, 0, "=LOG10(A2)>1"},
      {"=XFD1>0", 0, 1, "=#REF!>0"},
      {"=A1", -1, 0, "=#REF!"},
      {"=$A$1+a1", 5, 5, "=$A$1+F6"},
      {"=SUM(A1:B2)+A:A+1:1", 1, 1, "=SUM(B2:C3)+B:B+2:2"},
      {"=A1B+Total", 1, 1, "=A1B+Total"},
      {"=\"open A1", 1, 1, "=\"open A1"},
      {"=1.5F2+B2", -1, -1, "=1.5F2+B2"},  // no number, and nothing after it moves (E1 would be its exponent)
  };
  for (const MoveCase& m : moves)
    EXPECT_EQ(plat::xl::MoveFormula(m.formula, m.rows, m.columns), m.expected) << m.formula;
}

}  // namespace

namespace {

// Gives a book with one empty sheet named Data, for tests that add their own names or values.
plat::xl::Workbook OneSheetBook() {
  plat::xl::Workbook book;
  book.sheets.resize(1);
  book.sheets[0].name = "Data";
  return book;
}

// Step0 is 1; each Stepk adds Step(k-1) four times: 4^13 uses of Step0
// behind Step13.
TEST(FormulaNamesTest, NamesReferringToNamesGiveTheirValue) {
  // Each Stepk sums four copies of Step(k-1), so evaluating Step13 by expanding every use would
  // evaluate Step0 4^13 = 67108864 times.
  plat::xl::Workbook book = OneSheetBook();
  book.names.push_back({"Step0", "1", std::nullopt, false});
  for (int k = 1; k <= 13; ++k) {
    const std::string before = "Step" + std::to_string(k - 1);
    book.names.push_back({"Step" + std::to_string(k), before + "+" + before + "+" + before + "+" + before,
                          std::nullopt, false});
  }
  const plat::xl::FormulaContext context{&book, 0, {1, 1}};
  EXPECT_EQ(plat::xl::EvaluateFormula("Step13", context), FormulaValue{67108864.0});
  // Names match regardless of case: step13/STEP12 is 4, plus Step0 makes 5.
  EXPECT_EQ(plat::xl::EvaluateFormula("step13/STEP12+Step0", context), FormulaValue{5.0});
}

// A1 holds 10,000 a, then "bcd", then ten a.
TEST(FormulaTextTest, SearchWithWildcardsInALongText) {
  plat::xl::Workbook book = OneSheetBook();
  // The text is 10013 characters: "bcd" sits at 10001 to 10003, and position 10014 is one past the
  // end, where "ab" can no longer be found from 10002.
  book.PutValue(0, {1, 1}, std::string(10000, 'a') + "bcd" + std::string(10, 'a'));
  const std::vector<FormulaCase> cases = {
      {"SEARCH(\"a*b?d\",A1)", 1.0},
      {"SEARCH(\"B*D\",A1)", 10001.0},
      {"SEARCH(\"?c\",A1)", 10001.0},
      {"SEARCH(\"a*a*b*d*a\",A1,5)", 5.0},
      {"SEARCH(\"d*a*a*z\",A1)", CellError::Value},
      {"SEARCH(\"*x\",A1)", CellError::Value},
      {"SEARCH(\"*\",A1,10014)", 10014.0},  // one past the end finds the empty rest
      {"SEARCH(\"ab\",A1,10002)", CellError::Value},
  };
  for (const FormulaCase& c : cases)
    ExpectResult(plat::xl::EvaluateFormula(c.formula, {&book, 0, {1, 1}}), c.expected, c.formula);
}

}  // namespace
