// Criteria and lookups over cells of every kind: which cells a criterion
// picks (COUNTIF counts them; SUMIF over weights 1, 2, 4, ... names them) and
// what MATCH finds.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/excel/formula_evaluator.h"

namespace {

using plat::xl::CellError;
using plat::xl::FormulaValue;

// Column A holds one value of each kind, column B the weight 2^(row-1) of
// its row; C1 is blank; E1:G1 is a row 7, 8, 9.
plat::xl::Workbook KindsBook() {
  plat::xl::Workbook book;
  book.sheets.resize(1);
  book.sheets[0].name = "Kinds";
  const std::vector<plat::xl::CellValue> kinds = {
      5.0, std::string("5"), std::string("abc"), std::string(), true, false, CellError::NA, CellError::Div0,
      std::monostate{}, 0.0};
  for (std::uint32_t row = 1; row <= kinds.size(); ++row) {
    if (!std::holds_alternative<std::monostate>(kinds[row - 1])) book.PutValue(0, {row, 1}, kinds[row - 1]);
    book.PutValue(0, {row, 2}, static_cast<double>(1u << (row - 1)));
  }
  for (std::uint32_t column = 5; column <= 7; ++column) book.PutValue(0, {1, column}, column + 2.0);
  return book;
}

class FormulaCriteriaTest : public ::testing::Test {
 protected:
  FormulaValue Evaluate(const std::string& formula) { return plat::xl::EvaluateFormula(formula, {&book_, 0, {1, 1}}); }

  plat::xl::Workbook book_ = KindsBook();
};

struct Picked {
  const char* criterion;
  std::vector<std::uint32_t> rows;  // of A1:A10
};

TEST_F(FormulaCriteriaTest, ACriterionPicksCellsOfEveryKind) {
  const Picked cases[] = {
      {"#N/A", {7}},  // an error matches the equal error only
      {"1/0", {8}},
      {"\"#n/a\"", {7}},
      {"\"<>#N/A\"", {1, 2, 3, 4, 5, 6, 8, 9, 10}},
      {"\">#N/A\"", {}},
      {"C1", {10}},  // a blank criterion asks for 0
      {"\"\"", {4, 9}},
      {"\"=\"", {9}},
      {"\"<>\"", {1, 2, 3, 4, 5, 6, 7, 8, 10}},
      {"\"ABC\"", {3}},
      {"\"a?c\"", {3}},
      {"\"*\"", {2, 3, 4}},
      {"\">a\"", {3}},
      {"5", {1, 2}},  // a text reading as the number is equal to it
      {"\"5\"", {1, 2}},
      {"\"<>5\"", {3, 4, 5, 6, 7, 8, 9, 10}},
      {"\">4\"", {1}},
      {"\"<=0\"", {10}},
      {"TRUE", {5}},
      {"\"false\"", {6}},
      {"\"<>TRUE\"", {1, 2, 3, 4, 6, 7, 8, 9, 10}},
  };
  for (const Picked& c : cases) {
    SCOPED_TRACE(c.criterion);
    double weights = 0;
    for (std::uint32_t row : c.rows) weights += 1u << (row - 1);
    const std::string criterion = c.criterion;
    EXPECT_EQ(Evaluate("COUNTIF(A1:A10," + criterion + ")"), FormulaValue{static_cast<double>(c.rows.size())});
    EXPECT_EQ(Evaluate("SUMIF(A1:A10," + criterion + ",B1:B10)"), FormulaValue{weights});
  }
}

struct CriterionCase {
  const char* formula;
  FormulaValue expected;
};

TEST_F(FormulaCriteriaTest, SumsAndAveragesOfThePickedCells) {
  const CriterionCase cases[] = {
      {"SUMIF(A1:A10,\">0\")", 5.0},         // the summed cells are the criteria cells
      {"SUMIF(A1:A10,\"<>#N/A\",B1)", 959.0},  // B1 stands for B1:B10
      {"SUMIF(A:A,\"\",B:B)", 264.0},          // blank rows past the stored ones add nothing
      {"SUMIF(A1:A10,#N/A)", CellError::NA},   // a picked error is the result
      {"SUMIF(B1:B10,\">100\",A1:A10)", CellError::Div0},
      {"SUMIF(1,1)", CellError::Value},
      {"SUMIF(A1:A10,1,2)", CellError::Value},
      {"AVERAGEIF(B1:B10,\">=256\")", 384.0},
      {"AVERAGEIF(A1:A10,\"abc\")", CellError::Div0},
  };
  for (const CriterionCase& c : cases) EXPECT_EQ(Evaluate(c.formula), c.expected) << c.formula;
}

// The values of an area are gathered once for all criteria over it, and
// again after a put.
TEST_F(FormulaCriteriaTest, CountsFollowPutValues) {
  EXPECT_EQ(Evaluate("COUNTIF(A:A,5)"), FormulaValue{2.0});
  EXPECT_EQ(Evaluate("COUNTIF(A:A,\">=5\")"), FormulaValue{1.0});
  book_.PutValue(0, {20, 1}, std::string("5"));
  book_.PutValue(0, {1, 1}, 7.0);
  EXPECT_EQ(Evaluate("COUNTIF(A:A,5)"), FormulaValue{2.0});
  EXPECT_EQ(Evaluate("COUNTIF(A:A,\">=5\")"), FormulaValue{1.0});
  EXPECT_EQ(Evaluate("COUNTIF(A:A,7)"), FormulaValue{1.0});
  const plat::xl::Workbook copy = book_;  // a copy keeps its own values
  book_.PutValue(0, {21, 1}, 7.0);
  EXPECT_EQ(Evaluate("COUNTIF(A:A,7)"), FormulaValue{2.0});
  EXPECT_EQ(plat::xl::EvaluateFormula("COUNTIF(A:A,7)", {&copy, 0, {1, 1}}), FormulaValue{1.0});
}

TEST_F(FormulaCriteriaTest, MatchFindsValuesOfTheirOwnKind) {
  const CriterionCase cases[] = {
      {"MATCH(5,A1:A10,0)", 1.0},
      {"MATCH(\"5\",A1:A10,0)", 2.0},
      {"MATCH(\"A?C\",A1:A10,0)", 3.0},
      {"MATCH(FALSE,A1:A10,0)", 6.0},
      {"MATCH(0,A1:A10,0)", 10.0},
      {"MATCH(\"zz\",A1:A10,0)", CellError::NA},
      {"MATCH(#N/A,A1:A10,0)", CellError::NA},  // an error sought is the result
      {"MATCH(1/0,A1:A10,0)", CellError::Div0},
      {"MATCH(C1,A1:A10,0)", CellError::NA},
      {"MATCH(300,B1:B10)", 9.0},  // sorted up: the last not above
      {"MATCH(1000,B1:B10,1)", 10.0},
      {"MATCH(0.5,B1:B10)", CellError::NA},
      {"MATCH(3,{5,4,3,2},-1)", 3.0},  // sorted down: the last not below
      {"MATCH(\"c\",{\"a\",\"b\",\"d\"})", 2.0},
      {"MATCH(8,E1:G1,0)", 2.0},
      {"MATCH(5,A1:B2,0)", CellError::NA},  // neither one row nor one column
      {"MATCH(5,5,0)", 1.0},
  };
  for (const CriterionCase& c : cases) EXPECT_EQ(Evaluate(c.formula), c.expected) << c.formula;
}

}  // namespace
