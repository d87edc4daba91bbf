// COUNTIF SUMIF AVERAGEIF MATCH: functions that pick cells by a criterion or
// look a value up. A criterion matches values of every kind a cell holds,
// errors included (COUNTIF(A:A,#N/A) counts the #N/A cells).
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/textconv.h"
#include "platform/excel/formula_function_table.h"
#include "platform/excel/formula_functions.h"
#include "platform/excel/formula_tokens.h"

namespace plat::xl {
namespace {

// A criterion: an operator ("=" when none) and what it compares with. A
// written "=" or "<>" with nothing after it asks whether the cell is blank.
struct Criterion {
  std::string op = "=";
  FormulaScalar operand;
  bool blankTest = false;
};

// The operand of a criterion text after its operator: a number, a truth
// value or an error where the text reads as one, else the text itself.
FormulaScalar OperandOf(const std::string& rest) {
  if (const auto number = ToNumber(FormulaScalar{rest}); std::holds_alternative<double>(number))
    return std::get<double>(number);
  if (EqualsNoCase(rest, "TRUE") || EqualsNoCase(rest, "FALSE")) return EqualsNoCase(rest, "TRUE");
  if (const auto error = ErrorOfLiteral(rest)) return *error;
  return rest;
}

// An empty criterion (a blank cell) asks for 0.
Criterion ReadCriterion(const FormulaScalar& given) {
  Criterion criterion;
  const auto* text = std::get_if<std::string>(&given);
  if (!text) {
    criterion.operand = std::holds_alternative<std::monostate>(given) ? FormulaScalar{0.0} : given;
    return criterion;
  }
  std::string rest = *text;
  bool written = false;
  for (const char* op : {"<=", ">=", "<>", "=", "<", ">"})
    if (rest.starts_with(op)) {
      criterion.op = op;
      rest = rest.substr(criterion.op.size());
      written = true;
      break;
    }
  criterion.blankTest = written && rest.empty() && (criterion.op == "=" || criterion.op == "<>");
  criterion.operand = rest.empty() ? FormulaScalar{rest} : OperandOf(rest);
  return criterion;
}

// Equality as criteria see it: a text operand is a pattern for texts ("" also
// matches a blank cell); a number also matches a text that reads as that
// number; truth values and errors match their own kind.
bool Same(const FormulaScalar& cell, const FormulaScalar& operand) {
  if (const auto* pattern = std::get_if<std::string>(&operand)) {
    if (pattern->empty()) return std::holds_alternative<std::monostate>(cell) || cell == FormulaScalar{std::string()};
    const auto* text = std::get_if<std::string>(&cell);
    return text && WildcardMatch(Utf8ToUtf16(*pattern), Utf8ToUtf16(*text));
  }
  if (std::holds_alternative<double>(operand) && std::holds_alternative<std::string>(cell)) {
    const auto number = ToNumber(cell);
    return std::holds_alternative<double>(number) && std::get<double>(number) == std::get<double>(operand);
  }
  return cell.index() == operand.index() && CompareScalars(cell, operand) == 0;
}

// Whether a cell's value meets the criterion; an order compares only values
// of the operand's kind, and never errors.
bool Meets(const Criterion& criterion, const FormulaScalar& cell) {
  if (criterion.blankTest) return std::holds_alternative<std::monostate>(cell) == (criterion.op == "=");
  if (criterion.op == "=") return Same(cell, criterion.operand);
  if (criterion.op == "<>") return !Same(cell, criterion.operand);
  if (cell.index() != criterion.operand.index() || std::holds_alternative<CellError>(cell)) return false;
  const int order = CompareScalars(cell, criterion.operand);
  if (criterion.op == "<") return order < 0;
  if (criterion.op == ">") return order > 0;
  if (criterion.op == "<=") return order <= 0;
  return order >= 0;
}

// How many of the gathered values are equal to the operand as Same sees it.
double SameCount(const AreaValues& values, const FormulaScalar& operand) {
  if (const auto* pattern = std::get_if<std::string>(&operand)) {
    if (pattern->empty()) return values.emptyTexts;
    const std::u16string wanted = Utf8ToUtf16(*pattern);
    if (wanted.find_first_of(u"*?~") == std::u16string::npos) {
      const auto found = values.texts.find(FoldCase(wanted));
      return found == values.texts.end() ? 0 : found->second;
    }
    double count = 0;
    for (const auto& [text, times] : values.texts)
      if (WildcardMatch(wanted, text)) count += times;
    return count;
  }
  if (const auto* number = std::get_if<double>(&operand)) {
    const auto found = values.equalNumbers.find(*number);
    return found == values.equalNumbers.end() ? 0 : found->second;
  }
  if (const auto* flag = std::get_if<bool>(&operand)) return *flag ? values.trues : values.falses;
  const auto found = values.errors.find(std::get<CellError>(operand));
  return found == values.errors.end() ? 0 : found->second;
}

// How many values lie on the operator's side, of `all` values of which
// `below` are below the operand and `notAbove` not above it.
double SideCount(double below, double notAbove, double all, const std::string& op) {
  if (op == "<") return below;
  if (op == "<=") return notAbove;
  if (op == ">") return all - notAbove;
  return all - below;
}

template <class T>
double SideCount(const std::vector<T>& sorted, const T& operand, const std::string& op) {
  const auto below = std::lower_bound(sorted.begin(), sorted.end(), operand) - sorted.begin();
  const auto notAbove = std::upper_bound(sorted.begin(), sorted.end(), operand) - sorted.begin();
  return SideCount(static_cast<double>(below), static_cast<double>(notAbove), static_cast<double>(sorted.size()), op);
}

// How many of the gathered values meet the criterion, as Meets decides for
// each; nothing where the values cannot tell (a NaN among the numbers).
std::optional<double> MeetingCount(const AreaValues& values, const Criterion& criterion) {
  if (criterion.blankTest) return criterion.op == "=" ? 0 : values.stored;
  if (criterion.op == "=") return SameCount(values, criterion.operand);
  if (criterion.op == "<>") return values.stored - SameCount(values, criterion.operand);
  if (const auto* number = std::get_if<double>(&criterion.operand)) {
    if (values.unordered || std::isnan(*number)) return std::nullopt;
    return SideCount(values.numbers, *number, criterion.op);
  }
  if (const auto* text = std::get_if<std::string>(&criterion.operand))
    return SideCount(values.sortedTexts, FoldCase(Utf8ToUtf16(*text)), criterion.op);
  if (const auto* flag = std::get_if<bool>(&criterion.operand)) {  // FALSE < TRUE
    const double all = values.falses + values.trues;
    return SideCount(*flag ? values.falses : 0, *flag ? all : values.falses, all, criterion.op);
  }
  return 0.0;  // an order never holds for errors
}

double CellCount(const CellRange& r) {
  return double{r.last.row - r.first.row + 1.0} * (r.last.column - r.first.column + 1.0);
}

// Empty cells are counted at once: the area's size less its stored values.
// The stored values are gathered once for all the criteria over the area.
FormulaValue CountIf(FunctionArgs& args) {
  const FormulaValue range = args.Value(0);
  const auto* area = std::get_if<SheetArea>(&range);
  if (!area) return CellError::Value;
  const Criterion criterion = ReadCriterion(args.Scalar(1));
  const auto values = args.Evaluator().Gathered(*area);
  std::optional<double> count = values ? MeetingCount(*values, criterion) : std::nullopt;
  double stored = values ? values->stored : 0;
  if (!count) {
    count = 0;
    stored = 0;
    args.Evaluator().ForEachCell(*area, [&](const FormulaScalar& cell) {
      ++stored;
      if (Meets(criterion, cell)) ++*count;
    });
  }
  if (Meets(criterion, FormulaScalar{})) *count += CellCount(area->range) - stored;
  return *count;
}

// The cells summed: the area of the third argument's top left cell as large
// as the criteria area (clipped to the sheet), or the criteria area itself.
OrError<SheetArea> SumArea(FunctionArgs& args, const SheetArea& criteria) {
  if (!args.Has(2)) return criteria;
  const FormulaValue given = args.Value(2);
  const auto* area = std::get_if<SheetArea>(&given);
  if (!area) return CellError::Value;
  const CellRange& r = criteria.range;
  const CellRef first = area->range.first;
  const CellRef last{std::min<std::uint32_t>(first.row + (r.last.row - r.first.row), kMaxRows),
                     std::min<std::uint32_t>(first.column + (r.last.column - r.first.column), kMaxColumns)};
  return SheetArea{area->sheet, {first, last}};
}

// SUMIF and AVERAGEIF: the numbers of the summed cells whose counterpart in
// the criteria area meets the criterion; an error among them is the result.
FormulaValue SumIfs(FunctionArgs& args, bool average) {
  const FormulaValue range = args.Value(0);
  const auto* area = std::get_if<SheetArea>(&range);
  if (!area) return CellError::Value;
  const Criterion criterion = ReadCriterion(args.Scalar(1));
  const auto summed = SumArea(args, *area);
  if (const auto* error = std::get_if<CellError>(&summed)) return *error;
  const SheetArea& sum = std::get<SheetArea>(summed);
  double total = 0, count = 0;
  std::optional<CellError> failed;
  FormulaEvaluator& evaluator = args.Evaluator();
  evaluator.ForEachCellAt(sum, [&](CellRef at, const FormulaScalar& cell) {
    const CellRef counterpart{area->range.first.row + (at.row - sum.range.first.row),
                              area->range.first.column + (at.column - sum.range.first.column)};
    if (failed || !Meets(criterion, evaluator.CellAt(area->sheet, counterpart))) return;
    if (const auto* error = std::get_if<CellError>(&cell)) failed = *error;
    else if (const auto* number = std::get_if<double>(&cell)) total += *number, ++count;
  });
  if (failed) return *failed;
  if (!average) return total;
  if (count == 0) return CellError::Div0;
  return total / count;
}

FormulaValue SumIf(FunctionArgs& args) { return SumIfs(args, false); }
FormulaValue AverageIf(FunctionArgs& args) { return SumIfs(args, true); }

// The values MATCH looks through with their positions from 1: the stored
// cells of one row or one column, or the items of a one-row or one-column
// array. Empty when the argument is neither.
std::optional<std::vector<std::pair<double, FormulaScalar>>> LookupList(FunctionArgs& args) {
  const FormulaValue given = args.Value(1);
  std::vector<std::pair<double, FormulaScalar>> list;
  if (const auto* area = std::get_if<SheetArea>(&given)) {
    const CellRange& r = area->range;
    if (r.first.row != r.last.row && r.first.column != r.last.column) return std::nullopt;
    args.Evaluator().ForEachCellAt(*area, [&](CellRef at, const FormulaScalar& cell) {
      list.emplace_back(double{at.row - r.first.row + 1.0} + (at.column - r.first.column), cell);
    });
  } else if (const auto* array = std::get_if<FormulaArray>(&given)) {
    if (array->rows != 1 && array->columns != 1) return std::nullopt;
    for (std::size_t i = 0; i < array->items.size(); ++i) list.emplace_back(i + 1.0, array->items[i]);
  } else {
    list.emplace_back(1.0, args.Evaluator().ScalarOf(given));
  }
  return list;
}

// MATCH's equality: a text sought is a pattern for texts; anything else
// matches its own kind only (a text "5" is no 5 here).
bool Equal(const FormulaScalar& item, const FormulaScalar& sought) {
  const auto* pattern = std::get_if<std::string>(&sought);
  const auto* text = std::get_if<std::string>(&item);
  if (pattern && text) return WildcardMatch(Utf8ToUtf16(*pattern), Utf8ToUtf16(*text));
  return item.index() == sought.index() && CompareScalars(item, sought) == 0;
}

// MATCH(value, list, type): type 0 the first equal value (a text as a
// pattern); 1 (the default) the last value not above it, -1 the last not
// below it, in a list sorted that way. Only values of the sought kind count.
FormulaValue Match(FunctionArgs& args) {
  const FormulaScalar sought = args.Scalar(0);
  if (const auto* error = std::get_if<CellError>(&sought)) return *error;
  if (std::holds_alternative<std::monostate>(sought)) return CellError::NA;
  double type = 1;
  if (args.Has(2)) {
    const auto given = ToNumber(args.Scalar(2));
    if (const auto* error = std::get_if<CellError>(&given)) return *error;
    type = std::get<double>(given);
  }
  const auto list = LookupList(args);
  if (!list) return CellError::NA;
  std::optional<double> found;
  for (const auto& [position, item] : *list) {
    if (type == 0) {
      if (Equal(item, sought)) return position;
      continue;
    }
    if (item.index() != sought.index()) continue;
    const int order = CompareScalars(item, sought) * (type > 0 ? 1 : -1);
    if (order > 0) break;
    found = position;
  }
  if (!found) return CellError::NA;
  return *found;
}

constexpr std::array<FunctionEntry, 4> kCriteriaFunctions = {{{"COUNTIF", 2, 2, CountIf},
                                                      {"SUMIF", 2, 3, SumIf},
                                                      {"AVERAGEIF", 2, 3, AverageIf},
                                                      {"MATCH", 2, 3, Match}}};

}  // namespace

std::span<const FunctionEntry> CriteriaFunctions() { return kCriteriaFunctions; }

}  // namespace plat::xl
