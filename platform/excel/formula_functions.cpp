// The logical, information and number functions, ROW and COLUMN, and the
// lookup of a call's function among all of them.
#include "platform/excel/formula_functions.h"

#include <array>
#include <cmath>
#include <charconv>

#include "platform/excel/decimal_digits.h"
#include "platform/excel/formula_function_table.h"

namespace plat::xl {
namespace {

// Digits ROUND can keep or drop; beyond them a double has nothing left.
constexpr double kMaxRoundDigits = 308;

// The argument is reduced to one value with ScalarOf and then converted with ToNumber: the text
// "3" counts as 3, and a non-numeric text is #VALUE!.
OrError<double> NumberArg(FunctionArgs& args, std::size_t i) { return ToNumber(args.Scalar(i)); }

FormulaValue Not(FunctionArgs& args) {
  // An argument ToBool rejects, such as the text "yes", is #VALUE!.
  const auto flag = ToBool(args.Scalar(0));
  if (const auto* error = std::get_if<CellError>(&flag)) return *error;
  return !std::get<bool>(flag);
}

// The chosen branch is returned as it is (a reference stays one); a branch
// left out is FALSE when absent and 0 when empty.
FormulaValue If(FunctionArgs& args) {
  // Only the chosen branch is ever evaluated.
  const auto flag = ToBool(args.Scalar(0));
  if (const auto* error = std::get_if<CellError>(&flag)) return *error;
  const std::size_t branch = std::get<bool>(flag) ? 1 : 2;
  // IF(FALSE, x) has no argument 2, so it is FALSE; IF(FALSE, x, ) has one that is Missing, so it
  // is 0.
  if (branch >= args.Count()) return false;
  if (!args.Has(branch)) return 0.0;
  return args.Value(branch);
}

FormulaValue IfError(FunctionArgs& args) {
  // The first argument is evaluated once and returned as it is unless its single value is an
  // error. A multi-cell reference reduces to #VALUE! in ScalarOf, so IFERROR(A1:B2, 5) is 5.
  FormulaValue value = args.Value(0);
  if (!std::holds_alternative<CellError>(args.Evaluator().ScalarOf(value))) return value;
  return args.Has(1) ? args.Value(1) : FormulaValue{0.0};
}

template <class Test>
FormulaValue Is(FunctionArgs& args, Test test) {
  // The test sees the argument's single value unconverted, so ISNUMBER("1") is FALSE.
  return test(args.Scalar(0));
}

FormulaValue IsError(FunctionArgs& args) {
  return Is(args, [](const FormulaScalar& v) { return std::holds_alternative<CellError>(v); });
}
FormulaValue IsNa(FunctionArgs& args) {
  // Only #N/A matches; every other error gives FALSE.
  return Is(args, [](const FormulaScalar& v) { return v == FormulaScalar{CellError::NA}; });
}
FormulaValue IsNumber(FunctionArgs& args) {
  return Is(args, [](const FormulaScalar& v) { return std::holds_alternative<double>(v); });
}
FormulaValue IsText(FunctionArgs& args) {
  return Is(args, [](const FormulaScalar& v) { return std::holds_alternative<std::string>(v); });
}
// Only a cell holding nothing is blank ("" is a text).
FormulaValue IsBlank(FunctionArgs& args) {
  // A reference is required: a literal, or an empty value such as a left-out argument, gives
  // FALSE.
  const FormulaValue value = args.Value(0);
  return std::holds_alternative<SheetArea>(value) &&
         std::holds_alternative<std::monostate>(args.Evaluator().ScalarOf(value));
}

FormulaValue Mod(FunctionArgs& args) {
  const auto n = NumberArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&n)) return *error;
  const auto d = NumberArg(args, 1);
  if (const auto* error = std::get_if<CellError>(&d)) return *error;
  const double divisor = std::get<double>(d);
  if (divisor == 0) return CellError::Div0;
  const double value = std::get<double>(n);
  // Through floor, the result takes the divisor's sign: MOD(-7, 3) is -7 - 3*(-3) = 2, and MOD(7,
  // -3) is 7 - (-3)*(-3) = -2.
  const double result = value - divisor * std::floor(value / divisor);
  if (!std::isfinite(result)) return CellError::Num;
  return result;
}

template <double (*Apply)(double)>
FormulaValue OneNumber(FunctionArgs& args) {
  const auto n = NumberArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&n)) return *error;
  // An error from the conversion passes through, and Apply sees only a number; INT uses floor, so
  // INT(-1.5) is -2.
  return Apply(std::get<double>(n));
}

double Absolute(double x) { return std::fabs(x); }
double Floor(double x) { return std::floor(x); }

// Half away from zero on the 15 digits the value shows: ROUND(2.675, 2) is
// 2.68 although the double lies below 2.675.
double RoundDecimal(double value, int decimals) {
  if (value == 0) return 0;
  DecimalDigits digits = DecimalDigits::FromDouble(value);
  digits.RoundToDecimals(decimals);
  if (digits.IsZero()) return 0;
  // The rounded magnitude is rebuilt as the text 0.<digits>e<point> and parsed back; a value that
  // rounds to nothing has already returned 0.
  const std::string text = "0." + digits.digits + "e" + std::to_string(digits.point);
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  // The parsed text carries no sign, so the input's sign is put back here.
  return value < 0 ? -result : result;
}

FormulaValue Round(FunctionArgs& args) {
  const auto n = NumberArg(args, 0);
  if (const auto* error = std::get_if<CellError>(&n)) return *error;
  const auto d = NumberArg(args, 1);
  if (const auto* error = std::get_if<CellError>(&d)) return *error;
  // Decimals are truncated toward zero and clamped to ±308: a count of 2.9 uses 2, a count of -1.5
  // uses -1, and a huge count cannot overflow the int cast.
  const double decimals = std::clamp(std::trunc(std::get<double>(d)), -kMaxRoundDigits, kMaxRoundDigits);
  const double result = RoundDecimal(std::get<double>(n), static_cast<int>(decimals));
  if (!std::isfinite(result)) return CellError::Num;
  return result;
}

// Without an argument: the active cell's.
FormulaValue Place(FunctionArgs& args, bool row) {
  // With an argument, only a reference works, and its top-left corner gives the answer, so
  // ROW(B3:D9) is 3. An error argument passes through, and any other value is #VALUE!.
  if (args.Count() == 0) {
    const CellRef cell = args.Evaluator().Context().activeCell;
    return static_cast<double>(row ? cell.row : cell.column);
  }
  const FormulaValue value = args.Value(0);
  const auto* area = std::get_if<SheetArea>(&value);
  if (!area) return std::holds_alternative<CellError>(value) ? value : FormulaValue{CellError::Value};
  return static_cast<double>(row ? area->range.first.row : area->range.first.column);
}

FormulaValue Row(FunctionArgs& args) { return Place(args, true); }
FormulaValue Column(FunctionArgs& args) { return Place(args, false); }

constexpr std::array<FunctionEntry, 14> kCoreFunctions = {{{"NOT", 1, 1, Not},
                                                       {"IF", 1, 3, If},
                                                       {"IFERROR", 2, 2, IfError},
                                                       {"ISERROR", 1, 1, IsError},
                                                       {"ISNA", 1, 1, IsNa},
                                                       {"ISBLANK", 1, 1, IsBlank},
                                                       {"ISNUMBER", 1, 1, IsNumber},
                                                       {"ISTEXT", 1, 1, IsText},
                                                       {"MOD", 2, 2, Mod},
                                                       {"ABS", 1, 1, OneNumber<Absolute>},
                                                       {"INT", 1, 1, OneNumber<Floor>},
                                                       {"ROUND", 2, 2, Round},
                                                       {"ROW", 0, 1, Row},
                                                       {"COLUMN", 0, 1, Column}}};

const FunctionEntry* FindFunction(const std::string& name) {
  // The tables are searched in this order by exact, case-sensitive name, and the first match wins.
  for (std::span<const FunctionEntry> list : {std::span<const FunctionEntry>(kCoreFunctions), TextFunctions(),
                                              AggregateFunctions(), CriteriaFunctions()})
    for (const FunctionEntry& entry : list)
      if (name == entry.name) return &entry;
  return nullptr;
}

}  // namespace

bool IsKnownFunction(const std::string& name) { return FindFunction(name) != nullptr; }

FormulaValue CallFunction(FormulaEvaluator& evaluator, const FormulaNode& call) {
  const FunctionEntry* entry = FindFunction(call.text);
  // An unknown name is #NAME!.
  if (!entry) return CellError::Name;
  const std::size_t count = call.children.size();
  // Left-out arguments count toward the bounds, so IF(1,,) has three. No argument is evaluated
  // here; the body evaluates the ones it uses.
  if (count < entry->minArgs || count > entry->maxArgs) return CellError::Value;
  FunctionArgs args(evaluator, call.children);
  return entry->body(args);
}

}  // namespace plat::xl
