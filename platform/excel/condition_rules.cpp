/*
 * Decides whether one conditional-format rule holds at a cell by rewriting the rule as a single
 * formula for that cell and evaluating it. A rule's formulas are written for the top-left cell of
 * the format's first range, so they are shifted by the cell's offset from there. Cell-value rules
 * become comparisons of the cell's own reference with those shifted formulas. Top-10, unique,
 * duplicate and above-average rules give false here, and other types use their first formula as it
 * is.
 */
#include "platform/excel/condition_rules.h"

#include <optional>
#include <string>

#include "platform/excel/cell_reference.h"
#include "platform/excel/formula_evaluator.h"
#include "platform/excel/formula_parser.h"

namespace plat::xl {
namespace {

// A rule's formula as written for the format's first cell, moved to `cell`
// (without "=").
std::string MovedFormula(const std::string& formula, CellRef origin, CellRef cell) {
  // For a rule written for B2 and checked at D5, the shift is 3 rows and 2 columns.
  const std::string moved = MoveFormula("=" + formula, std::int64_t{cell.row} - origin.row,
                                        std::int64_t{cell.column} - origin.column);
  // The "=" added for the move is removed again, but only if the result still starts with it.
  return moved.starts_with('=') ? moved.substr(1) : moved;
}

// The formula a cell-value rule amounts to, comparing the cell itself.
std::optional<std::string> CellValueFormula(const ConditionalRule& rule, const std::string& self,
                                            const std::string& first, const std::string& second) {
  // The parentheses keep the operand's own operators apart from the comparison.
  const auto compare = [&](const char* op) { return self + op + "(" + first + ")"; };
  switch (rule.op) {
    case ConditionOperator::LessThan: return compare("<");
    case ConditionOperator::LessThanOrEqual: return compare("<=");
    case ConditionOperator::Equal: return compare("=");
    case ConditionOperator::NotEqual: return compare("<>");
    case ConditionOperator::GreaterThanOrEqual: return compare(">=");
    case ConditionOperator::GreaterThan: return compare(">");
    case ConditionOperator::Between:
      // Between includes both ends: at A1 with 1 and 10 it becomes AND(A1>=(1),A1<=(10)).
      // NotBetween excludes both ends.
      return "AND(" + compare(">=") + "," + self + "<=(" + second + "))";
    case ConditionOperator::NotBetween:
      return "OR(" + compare("<") + "," + self + ">(" + second + "))";
    // Any other operator gives no formula, so the rule does not hold.
    default: return std::nullopt;
  }
}

// A formula's result holds when it is TRUE or a number other than 0.
bool Holds(const FormulaValue& value, const FormulaEvaluator& evaluator) {
  const FormulaScalar scalar = evaluator.ScalarOf(value);
  if (const auto* flag = std::get_if<bool>(&scalar)) return *flag;
  if (const auto* number = std::get_if<double>(&scalar)) return *number != 0.0;
  // Text, errors and any other scalar count as not holding.
  return false;
}

}  // namespace

bool RuleHolds(const Workbook& book, std::uint32_t sheet, const ConditionalFormat& format,
               const ConditionalRule& rule, CellRef cell) {
  if (rule.formulas.empty() || format.ranges.empty()) return false;
  const CellRef origin = format.ranges.front().first;
  std::optional<std::string> formula;
  if (rule.type == ConditionType::CellIs) {
    // When only one formula is given, "0" fills in the second operand, which only Between and
    // NotBetween use.
    const std::string second = rule.formulas.size() > 1 ? MovedFormula(rule.formulas[1], origin, cell) : "0";
    formula = CellValueFormula(rule, FormatCellRef(cell), MovedFormula(rule.formulas[0], origin, cell), second);
  } else if (rule.type != ConditionType::Top10 && rule.type != ConditionType::UniqueValues &&
             rule.type != ConditionType::DuplicateValues && rule.type != ConditionType::AboveAverage) {
    formula = MovedFormula(rule.formulas[0], origin, cell);
  }
  if (!formula) return false;
  // The formula is evaluated at the cell itself, on the given sheet.
  const FormulaContext context{&book, sheet, cell};
  const FormulaValue value = EvaluateFormula(*formula, context);
  return Holds(value, FormulaEvaluator(context));
}

}  // namespace plat::xl
