// SUM AVERAGE MIN MAX COUNT COUNTA AND OR: functions over lists of
// values. In a reference or an array only the values of the right kind
// count; a value given directly is converted (a text that is no number is
// #VALUE!).
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/excel/formula_function_table.h"
#include "platform/excel/formula_functions.h"

namespace plat::xl {
namespace {

enum class Want { Numbers, Booleans };

OrError<double> AsNumber(const OrError<bool>& flag) {
  if (const auto* error = std::get_if<CellError>(&flag)) return *error;
  return std::get<bool>(flag) ? 1.0 : 0.0;
}

// Takes the numbers of an area from its gathered values at once.
using WholeArea = std::function<void(const AreaValues&)>;

// Calls `listed` with each value of the arguments that are references (their
// stored cells) or arrays, and `direct` with each value given directly; an
// area's gathered values go to `whole` instead, when given and gathered.
template <class Listed, class Direct>
void EachValue(FunctionArgs& args, Listed listed, Direct direct, const WholeArea* whole = nullptr) {
  for (std::size_t i = 0; i < args.Count(); ++i) {
    const FormulaValue value = args.Value(i);
    if (const auto* area = std::get_if<SheetArea>(&value)) {
      const auto values = whole ? args.Evaluator().Gathered(*area) : nullptr;
      if (values) (*whole)(*values);
      else args.Evaluator().ForEachCell(*area, listed);
    } else if (const auto* array = std::get_if<FormulaArray>(&value)) {
      for (const FormulaScalar& item : array->items) listed(item);
    } else {
      direct(args.Evaluator().ScalarOf(value));
    }
  }
}

// Calls `take` with each number (or truth value, as a number) of the
// arguments, or `sum` with the total and count of an area's numbers when
// given; the first error found instead ends the walk and is returned.
template <class Take>
std::optional<CellError> Walk(FunctionArgs& args, Want want, Take take,
                              std::function<void(double total, double count)> sum = nullptr) {
  std::optional<CellError> failed;
  const WholeArea whole = [&](const AreaValues& values) {
    if (failed) return;
    if (values.firstError) failed = values.firstError;
    else sum(values.total, values.numberCount);
  };
  const auto listed = [&](const FormulaScalar& value) {
    if (failed) return;
    if (const auto* error = std::get_if<CellError>(&value)) failed = *error;
    else if (const auto* number = std::get_if<double>(&value)) take(*number);
    else if (const auto* flag = std::get_if<bool>(&value); flag && want == Want::Booleans) take(*flag ? 1.0 : 0.0);
  };
  const auto direct = [&](const FormulaScalar& value) {
    if (failed) return;
    const auto converted = want == Want::Numbers ? ToNumber(value) : AsNumber(ToBool(value));
    if (const auto* error = std::get_if<CellError>(&converted)) failed = *error;
    else take(std::get<double>(converted));
  };
  EachValue(args, listed, direct, sum ? &whole : nullptr);
  return failed;
}

// A result that is no finite number is #NUM!.
FormulaValue Finite(double value) {
  if (!std::isfinite(value)) return CellError::Num;
  return value;
}

// An area's numbers are added from its gathered values: a whole column
// summed in every row is read once.
FormulaValue Sum(FunctionArgs& args) {
  double total = 0;
  const auto take = [&](double x) { total += x; };
  if (auto error = Walk(args, Want::Numbers, take, [&](double sum, double) { total += sum; })) return *error;
  return Finite(total);
}

FormulaValue Average(FunctionArgs& args) {
  double total = 0;
  double count = 0;
  const auto take = [&](double x) { total += x, ++count; };
  const auto sum = [&](double areaTotal, double areaCount) { total += areaTotal, count += areaCount; };
  if (auto error = Walk(args, Want::Numbers, take, sum)) return *error;
  if (count == 0) return CellError::Div0;
  return Finite(total / count);
}

FormulaValue Extreme(FunctionArgs& args, bool largest) {
  std::optional<double> found;
  const auto take = [&](double x) {
    if (!found || (largest ? x > *found : x < *found)) found = x;
  };
  if (auto error = Walk(args, Want::Numbers, take)) return *error;
  return found.value_or(0.0);
}

FormulaValue Min(FunctionArgs& args) { return Extreme(args, false); }
FormulaValue Max(FunctionArgs& args) { return Extreme(args, true); }

// COUNT counts numbers (and, given directly, what converts to one); COUNTA
// every value that is not empty (a left-out argument counts).
FormulaValue Counted(FunctionArgs& args, bool all) {
  double count = 0;
  const auto listed = [&](const FormulaScalar& value) {
    if (all ? !std::holds_alternative<std::monostate>(value) : std::holds_alternative<double>(value)) ++count;
  };
  const auto direct = [&](const FormulaScalar& value) {
    if (all || std::holds_alternative<std::monostate>(value) || std::holds_alternative<double>(ToNumber(value)))
      ++count;
  };
  EachValue(args, listed, direct);
  return count;
}

FormulaValue Count(FunctionArgs& args) { return Counted(args, false); }
FormulaValue CountA(FunctionArgs& args) { return Counted(args, true); }

FormulaValue Logical(FunctionArgs& args, bool all) {
  std::optional<bool> result;
  const auto take = [&](double x) { result = all ? result.value_or(true) && x != 0 : result.value_or(false) || x != 0; };
  if (auto error = Walk(args, Want::Booleans, take)) return *error;
  if (!result) return CellError::Value;
  return *result;
}

FormulaValue And(FunctionArgs& args) { return Logical(args, true); }
FormulaValue Or(FunctionArgs& args) { return Logical(args, false); }

constexpr std::array<FunctionEntry, 8> kFunctions = {{{"SUM", 1, kManyArgs, Sum},
                                                      {"AVERAGE", 1, kManyArgs, Average},
                                                      {"MIN", 1, kManyArgs, Min},
                                                      {"MAX", 1, kManyArgs, Max},
                                                      {"COUNT", 1, kManyArgs, Count},
                                                      {"COUNTA", 1, kManyArgs, CountA},
                                                      {"AND", 1, kManyArgs, And},
                                                      {"OR", 1, kManyArgs, Or}}};

}  // namespace

std::span<const FunctionEntry> AggregateFunctions() { return kFunctions; }

}  // namespace plat::xl
