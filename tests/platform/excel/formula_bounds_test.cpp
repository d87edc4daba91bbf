// The bounds of formulas: the longest and deepest the spreadsheet takes
// evaluate (and are freed) without running off the stack; longer or deeper is
// damaged input and #VALUE!, as are texts past 32,767 characters and array
// operations past a column's worth of items.
#include <gtest/gtest.h>

#include <string>

#include "platform/excel/formula_evaluator.h"
#include "tests/platform/excel/repeated_text.h"

namespace {

using plat::xl::CellError;
using plat::xl::FormulaValue;

using gridora::testing::Repeated;

// "1+1+…+1" of `terms` ones.
std::string Sum(std::size_t terms) { return "1" + Repeated("+1", terms - 1); }

// `depth` calls of `function` around 1.
std::string Nested(const std::string& function, std::size_t depth) {
  return Repeated(function + "(", depth) + "1" + Repeated(")", depth);
}

FormulaValue Evaluate(const std::string& formula, const plat::xl::Workbook& book) {
  return plat::xl::EvaluateFormula(formula, {&book, 0, {1, 1}});
}

plat::xl::Workbook OneSheet() {
  plat::xl::Workbook book;
  book.sheets.resize(1);
  book.sheets[0].name = "F";
  return book;
}

TEST(FormulaBoundsTest, DeepestFormulasEvaluateAndDeeperAreDamaged) {
  const plat::xl::Workbook book = OneSheet();
  struct Case {
    const char* what;
    std::string formula;
    FormulaValue expected;
  };
  const Case cases[] = {
      {"a sum of 4,096 terms: 8,191 characters", Sum(4096), 4096.0},
      {"a sum of 20,000 terms", Sum(20000), CellError::Value},
      {"8,191 percent signs", "1" + Repeated("%", 8191), 0.0},  // 1/100^8191 underflows
      {"20,000 percent signs", "1" + Repeated("%", 20000), CellError::Value},
      {"99 minus signs", Repeated("-", 99) + "1", -1.0},
      {"101 minus signs", Repeated("-", 101) + "1", CellError::Value},
      {"64 nested functions", Nested("ABS", 64), 1.0},
      {"65 nested functions", Nested("ABS", 65), CellError::Value},
      {"99 nested parentheses", Nested("", 99), 1.0},
      {"101 nested parentheses", Nested("", 101), CellError::Value},
      // 8,000 characters of three bytes each: the bound counts characters.
      {"a long text of another script", "LEN(\"" + Repeated("東", 8000) + "\")", 8000.0},
      {"a product of 4,000 factors as a right operand", "1+(" + Repeated("1*", 3999) + "1)", 2.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Evaluate(c.formula, book), c.expected) << c.what;
}

// Every operator level nested in parentheses 99 deep: the deepest a formula
// may nest its evaluation (each level "1=1&1+1*1^(" is FALSE in the end).
std::string DeepestNesting(const std::string& inner) {
  return Repeated("1=1&1+1*1^(", 99) + inner + Repeated(")", 99);
}

TEST(FormulaBoundsTest, NestingThroughNamesStopsBeforeTheStack) {
  plat::xl::Workbook book = OneSheet();
  constexpr int kNames = 16;
  for (int i = 1; i <= kNames; ++i)
    book.names.push_back({"Deep_" + std::to_string(i),
                          DeepestNesting(i < kNames ? "Deep_" + std::to_string(i + 1) : "1"), std::nullopt, false});
  EXPECT_EQ(Evaluate(DeepestNesting("1"), book), FormulaValue{false});
  EXPECT_EQ(Evaluate("Deep_" + std::to_string(kNames), book), FormulaValue{false});
  EXPECT_EQ(Evaluate("Deep_1", book), FormulaValue{CellError::Value});
}

TEST(FormulaBoundsTest, TextsStopAt32767Characters) {
  plat::xl::Workbook book = OneSheet();
  book.PutValue(0, {1, 1}, std::string(16384, 'x'));
  book.PutValue(0, {2, 1}, Repeated("é", 16383));  // two bytes, one character each
  struct Case {
    const char* formula;
    FormulaValue expected;
  };
  const Case cases[] = {
      {"LEN(A1&LEFT(A1,16383))", 32767.0},
      {"A1&A1", CellError::Value},
      {"LEN(A2&A2&\"a\")", 32767.0},
      {"A2&A2&\"ab\"", CellError::Value},
      {"ISERROR(A1&A1&A1)", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Evaluate(c.formula, book), c.expected) << c.formula;
}

TEST(FormulaBoundsTest, ArrayOperationsStopAtAColumnsWorthOfItems) {
  const plat::xl::Workbook book = OneSheet();
  const auto row = [](std::size_t n) { return "{1" + Repeated(",1", n - 1) + "}"; };
  const auto column = [](std::size_t n) { return "{1" + Repeated(";1", n - 1) + "}"; };
  EXPECT_EQ(Evaluate("SUM(" + row(100) + "+" + column(100) + ")", book), FormulaValue{2.0 * 100 * 100});
  EXPECT_EQ(Evaluate("SUM(" + row(1025) + "+" + column(1024) + ")", book), FormulaValue{CellError::Value});
}

}  // namespace
