#pragma once
// Evaluates a formula over the cached values of a book, as Evaluate does:
// nothing is recalculated, a cell's value is what the file or a put left in
// it. Private to the platform.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/export.h"
#include "platform/excel/formula_area_index.h"
#include "platform/excel/formula_memo.h"
#include "platform/excel/formula_parser.h"
#include "platform/excel/formula_value.h"

namespace plat::xl {

struct FormulaContext {
  const Workbook* book = nullptr;
  std::uint32_t sheet = 0;  // the sheet references without a sheet name point to
  CellRef activeCell{1, 1};  // ROW() and COLUMN() without an argument
  FormulaMemo* memo = nullptr;  // shared by the formulas of a calculation; else the evaluator's own
  CellReads* reads = nullptr;   // told of every read, when given
};

// The value of `formula` (with or without "="); #VALUE! when it does not
// parse or cannot be evaluated.
PLATFORM_API FormulaValue EvaluateFormula(std::string_view formula, const FormulaContext& context);
// The same, letting a fault of the evaluator out as the exception it is: for
// the fuzz target, which must see the fault rather than its error value.
PLATFORM_API FormulaValue EvaluateFormulaUnguarded(std::string_view formula, const FormulaContext& context);

template <class T>
using OrError = std::variant<T, CellError>;

// Conversions of one value, as the operators make them: empty is 0, "" or
// FALSE; a text converts to a number when it reads as one ("12", " 1.5e3 ",
// "50%"); a boolean is 1 or 0; an error stays the error.
OrError<double> ToNumber(const FormulaScalar& value);
OrError<std::string> ToText(const FormulaScalar& value);
// A number is true unless 0; "TRUE" and "FALSE" in any case; other texts #VALUE!.
OrError<bool> ToBool(const FormulaScalar& value);
// A number as the & operator shows it: up to 15 significant digits.
std::string NumberText(double value);
// Excel's order: numbers < texts < booleans < errors; texts without case,
// errors by their code (two equal errors are equal). Negative, zero or
// positive; empty is taken as the other side's kind of zero.
int CompareScalars(const FormulaScalar& left, const FormulaScalar& right);
// Texts compared without case (Unicode letters of the common scripts).
int CompareTextsNoCase(std::string_view left, std::string_view right);
std::u16string FoldCase(std::u16string text);
char16_t FoldCaseChar(char16_t c);

class FormulaEvaluator {
 public:
  explicit FormulaEvaluator(const FormulaContext& context) : context_(context) {}

  const FormulaContext& Context() const { return context_; }
  FormulaValue Evaluate(const FormulaNode& node);
  // The one value of a result: the cell of a one-cell reference, #VALUE! for
  // a larger one, the first item of an array.
  FormulaScalar ScalarOf(const FormulaValue& value) const;
  FormulaScalar CellAt(std::uint32_t sheet, CellRef cell) const;
  // Calls `each` with the value of every stored, non-empty cell of the area.
  void ForEachCell(const SheetArea& area, const std::function<void(const FormulaScalar&)>& each) const;
  // The same with each cell's place, row by row.
  void ForEachCellAt(const SheetArea& area, const std::function<void(CellRef, const FormulaScalar&)>& each) const;
  // The values of the area gathered (formula_area_index.h): made once while
  // the sheet's cells stay as they are; null where the area is best walked.
  std::shared_ptr<const AreaValues> Gathered(const SheetArea& area) const;

 private:
  FormulaValue Reference(const FormulaRef& ref) const;
  FormulaValue Name(const std::string& name);
  FormulaValue EvaluateNode(const FormulaNode& node);
  FormulaValue Chain(const FormulaNode& top);
  FormulaValue Unary(const FormulaNode& node, FormulaValue operand);
  FormulaValue BinaryOperation(const FormulaNode& node, const FormulaValue& left);

  FormulaMemo& Memo();

  FormulaContext context_;
  std::unique_ptr<FormulaMemo> ownMemo_;
  int nameDepth_ = 0;
  int depthReached_ = 0;  // names cut off by kMaxNameDepth so far
  int depth_ = 0;  // evaluations within evaluations
};

}  // namespace plat::xl
