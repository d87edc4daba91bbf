/*
 * Evaluates a parsed formula tree over a workbook's stored cell values, never recalculating a
 * cell. EvaluateFormula parses the text, turns any exception into #VALUE! and hands the tree to a
 * FormulaEvaluator. The evaluator's Evaluate guards the nesting depth and dispatches on the node
 * kind. Literals are returned as they are, and references become SheetAreas. Names are looked up
 * and kept in a FormulaMemo. Operator chains are folded in a loop, and calls go to CallFunction.
 * Operators work on single values or item by item on arrays, using the conversion and ordering
 * rules defined here, and every cell read is reported to the optional CellReads so a caller can
 * tell whether a result rests on values that were not yet final.
 */
#include "platform/excel/formula_evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "platform/core/textconv.h"
#include "platform/excel/decimal_digits.h"
#include "platform/excel/formula_functions.h"
#include "platform/excel/formula_tokens.h"
#include "platform/excel/text_length.h"

namespace plat::xl {
namespace {

// Names referring to names: deeper is taken as a loop.
constexpr int kMaxNameDepth = 16;
// Evaluations within evaluations (an operand in parentheses, an argument, a
// name): one formula within the parser's bounds nests at most some 600
// deep; names using names could multiply that past the stack. Deeper is
// #VALUE!. A chain of operators does not count: it is walked in a loop.
constexpr int kMaxEvaluationDepth = 800;
constexpr int kMaxPlainDigits = 15;   // 1E+15 and above show with an exponent
constexpr int kMinPlainPoint = -8;    // as do values below 1E-9
constexpr double kPercentDivisor = 100.0;
// The spreadsheet's texts stop at 32,767 characters (UTF-16 units); a longer
// one is #VALUE!, so doubling a text from cell to cell cannot grow without end.
constexpr std::size_t kMaxTextLength = 32767;
// An operation over two arrays holds one item for each pair of their rows and
// columns: past a sheet column's worth it is #VALUE! rather than gigabytes.
constexpr std::size_t kMaxArrayItems = 1u << 20;

using detail::IsBlank;

// Strips blanks, as IsBlank defines them, from both ends; an all-blank text becomes empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Allows surrounding blanks, one leading sign and one trailing percent sign, so " -50 % " gives
// -0.5. A second sign ("--5" or "+-5"), trailing characters or a non-finite value such as "inf"
// give no number. The sign is read by hand before from_chars, which does not take a leading '+'.
std::optional<double> ReadNumber(std::string_view text) {
  text = Trimmed(text);
  double scale = 1.0;
  if (!text.empty() && text.back() == '%') {
    scale = 1.0 / kPercentDivisor;
    text = Trimmed(text.substr(0, text.size() - 1));
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0.0;
  // from_chars must consume the whole text, so "12abc", which stops after "12", is rejected.
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return (negative ? -value : value) * scale;
}

char16_t FoldChar(char16_t c) {
  // ASCII A-Z, the range 0xC0..0xDE except 0xD7, and 0x391..0x3A9 except 0x3A2 each move up by
  // 0x20; everything else, lower case included, is returned unchanged.
  const bool latin = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  const bool greek = c >= 0x391 && c <= 0x3A9 && c != 0x3A2;
  if (latin || greek) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);  // Cyrillic А..Я
  // Example: 0x401 folds to 0x451, the matching lower-case letter 0x50 above it.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);  // Cyrillic Ѐ..Џ
  return c;
}

// Kind order for CompareScalars: numbers 0, texts 1, booleans 2, errors 3. Values of different
// rank compare by rank alone, so any text is above any number.
int Rank(const FormulaScalar& value) {
  if (std::holds_alternative<std::string>(value)) return 1;
  if (std::holds_alternative<bool>(value)) return 2;
  if (std::holds_alternative<CellError>(value)) return 3;
  return 0;
}

template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (a == b ? 0 : 1);
}

// Empty as the other side's kind of zero.
FormulaScalar ZeroLike(const FormulaScalar& other) {
  if (std::holds_alternative<std::string>(other)) return std::string();
  if (std::holds_alternative<bool>(other)) return false;
  return 0.0;
}

// A cell missing from the store and an Empty cell both give the empty alternative; a string cell's
// text is fetched from the book through StringOf.
FormulaScalar ScalarOfCell(const Workbook& book, const Cell* cell) {
  if (!cell) return {};
  switch (cell->kind) {
    case CellKind::Number: return cell->number;
    case CellKind::String: return book.StringOf(*cell).text;
    case CellKind::Boolean: return cell->boolean;
    case CellKind::Error: return cell->error;
    case CellKind::Empty: break;
  }
  return {};
}

// The node kinds that Chain folds along their first operand; references, names and calls end the
// chain.
bool IsOperator(const FormulaNode& node) {
  using Kind = FormulaNode::Kind;
  return node.kind == Kind::Binary || node.kind == Kind::Negate || node.kind == Kind::Plus ||
         node.kind == Kind::Percent;
}

template <class T>
const CellError* ErrorIn(const OrError<T>& value) {
  return std::get_if<CellError>(&value);
}

// Both sides go through ToNumber, left first, so the left operand's error wins. Any operator other
// than + - * / is taken as power: 0^0 is #NUM!, 0 to a negative power is #DIV/0!, and an overflow
// or a NaN such as (-8)^0.5 is #NUM!.
FormulaScalar Arithmetic(const std::string& op, const FormulaScalar& left, const FormulaScalar& right) {
  const auto a = ToNumber(left);
  if (const CellError* error = ErrorIn(a)) return *error;
  const auto b = ToNumber(right);
  if (const CellError* error = ErrorIn(b)) return *error;
  const double x = std::get<double>(a), y = std::get<double>(b);
  double result = 0.0;
  if (op == "+") result = x + y;
  else if (op == "-") result = x - y;
  else if (op == "*") result = x * y;
  else if (op == "/") {
    if (y == 0.0) return CellError::Div0;
    result = x / y;
  } else {
    if (x == 0.0 && y == 0.0) return CellError::Num;
    if (x == 0.0 && y < 0.0) return CellError::Div0;
    result = std::pow(x, y);
  }
  if (!std::isfinite(result)) return CellError::Num;
  return result;
}

// Errors come out first, left before right. & joins the two texts and gives #VALUE! past 32,767
// units. Comparisons use CompareScalars, so "a"="A" is TRUE and 1<"a" is TRUE because texts rank
// above numbers. Everything else goes to Arithmetic.
FormulaScalar Operation(const std::string& op, const FormulaScalar& left, const FormulaScalar& right) {
  if (const auto* error = std::get_if<CellError>(&left)) return *error;
  if (const auto* error = std::get_if<CellError>(&right)) return *error;
  if (op == "&") {
    const auto a = ToText(left), b = ToText(right);
    std::string joined = std::get<std::string>(a) + std::get<std::string>(b);
    if (LongerThanUnits(joined, kMaxTextLength)) return CellError::Value;
    return joined;
  }
  // The ordering is computed only for comparisons, which are every two-character operator (<>, <=,
  // >=) plus =, < and >; + - * / ^ and & skip it.
  const int order = op.size() > 1 || op == "=" || op == "<" || op == ">" ? CompareScalars(left, right) : 0;
  if (op == "=") return order == 0;
  if (op == "<>") return order != 0;
  if (op == "<") return order < 0;
  if (op == ">") return order > 0;
  if (op == "<=") return order <= 0;
  if (op == ">=") return order >= 0;
  return Arithmetic(op, left, right);
}

// An array's item at (row, column) as Excel stretches arrays: a single row
// or column repeats; past the array's end is #N/A.
FormulaScalar Stretched(const FormulaArray& array, std::uint32_t row, std::uint32_t column) {
  // Example: a 1 by 3 array read at row 2, column 1 gives its item (0, 1), while a 2 by 2 array
  // read at row 2 is past its end and gives #N/A.
  const std::uint32_t r = array.rows == 1 ? 0 : row;
  const std::uint32_t c = array.columns == 1 ? 0 : column;
  if (r >= array.rows || c >= array.columns) return CellError::NA;
  return array.At(r, c);
}

// The first of `cells` from `from` on at or after (row, column): a gallop,
// then a binary search, so that a column of a wide sheet costs its rows
// rather than all their cells.
std::size_t SkipTo(std::span<const Cell> cells, std::size_t from, std::uint32_t row, std::uint32_t column) {
  const auto before = [&](std::size_t i) {
    return cells[i].row < row || (cells[i].row == row && cells[i].column < column);
  };
  // Cells must be ordered by row, then column. The step doubles while the cell that far ahead is
  // still before the target. If from+1, from+2 and from+4 are before and from+8 is not, the answer
  // lies in [from+4, from+8), which the binary search narrows.
  std::size_t step = 1;
  while (from + step < cells.size() && before(from + step)) step *= 2;
  std::size_t low = from + step / 2, high = std::min(from + step, cells.size());
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (before(middle)) low = middle + 1;
    else high = middle;
  }
  return low;
}

}  // namespace

// Texts that ReadNumber rejects, the empty text "" included, are #VALUE!; only the empty
// alternative reaches the final 0.
OrError<double> ToNumber(const FormulaScalar& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
  if (const auto* error = std::get_if<CellError>(&value)) return *error;
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (auto number = ReadNumber(*text)) return *number;
    return CellError::Value;
  }
  return 0.0;
}

OrError<std::string> ToText(const FormulaScalar& value) {
  if (const auto* number = std::get_if<double>(&value)) return NumberText(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return std::string(*flag ? "TRUE" : "FALSE");
  if (const auto* error = std::get_if<CellError>(&value)) return *error;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::string();
}

// The empty alternative is FALSE. Text matching ignores case, so "true" is TRUE, but the text "1"
// is #VALUE!.
OrError<bool> ToBool(const FormulaScalar& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number != 0.0;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  if (const auto* error = std::get_if<CellError>(&value)) return *error;
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (EqualsNoCase(*text, "TRUE")) return true;
    if (EqualsNoCase(*text, "FALSE")) return false;
    return CellError::Value;
  }
  return false;
}

// The value is read as 0.<digits> times ten to `point`. When `point` is beyond 15 or below -8, it
// is shown as d.ddd with an exponent of at least two digits: digits "15" with point 20 give
// 1.5E+19. Otherwise it is shown plain: "125" with point 1 gives 1.25, and "5" with point 0 gives
// 0.5 after the empty integer part becomes "0". Negative zero equals 0.0 and so shows as "0".
std::string NumberText(double value) {
  if (value == 0.0) return "0";
  DecimalDigits digits = DecimalDigits::FromDouble(value);
  const std::string sign = value < 0 ? "-" : "";
  if (digits.point > kMaxPlainDigits || digits.point < kMinPlainPoint) {
    const int exponent = digits.point - 1;
    std::string text = sign + digits.digits.substr(0, 1);
    if (digits.digits.size() > 1) text += "." + digits.digits.substr(1);
    const std::string power = std::to_string(std::abs(exponent));
    return text + (exponent < 0 ? "E-" : "E+") + (power.size() < 2 ? "0" : "") + power;
  }
  const int decimals = std::max(0, static_cast<int>(digits.digits.size()) - digits.point);
  std::string integer = digits.IntegerPart();
  if (integer.empty()) integer = "0";
  return sign + integer + (decimals > 0 ? "." + digits.FractionPart(decimals) : "");
}

char16_t FoldCaseChar(char16_t c) { return FoldChar(c); }

std::u16string FoldCase(std::u16string text) {
  for (char16_t& c : text) c = FoldChar(c);
  return text;
}

// Both texts are folded after conversion to UTF-16 and then ordered by code unit, so "a" is below
// "B" because B folds to b.
int CompareTextsNoCase(std::string_view left, std::string_view right) {
  const std::u16string a = FoldCase(Utf8ToUtf16(left)), b = FoldCase(Utf8ToUtf16(right));
  return a < b ? -1 : (a == b ? 0 : 1);
}

// Two empties are equal. One empty side is replaced by ZeroLike of the other and compared again,
// so empty equals "", FALSE and 0.
int CompareScalars(const FormulaScalar& left, const FormulaScalar& right) {
  const bool leftEmpty = std::holds_alternative<std::monostate>(left);
  const bool rightEmpty = std::holds_alternative<std::monostate>(right);
  if (leftEmpty && rightEmpty) return 0;
  if (leftEmpty) return CompareScalars(ZeroLike(right), right);
  if (rightEmpty) return CompareScalars(left, ZeroLike(left));
  if (Rank(left) != Rank(right)) return Rank(left) < Rank(right) ? -1 : 1;
  if (const auto* text = std::get_if<std::string>(&left)) return CompareTextsNoCase(*text, std::get<std::string>(right));
  if (const auto* flag = std::get_if<bool>(&left)) return Order(*flag, std::get<bool>(right));
  if (const auto* error = std::get_if<CellError>(&left)) return Order(*error, std::get<CellError>(right));
  return Order(std::get<double>(left), std::get<double>(right));
}

// A text that does not parse is #VALUE!. Each call makes a fresh evaluator, so its depth counters
// and its own memo start empty.
FormulaValue EvaluateFormulaUnguarded(std::string_view formula, const FormulaContext& context) {
  const auto tree = ParseFormula(formula);
  if (!tree) return CellError::Value;
  return FormulaEvaluator(context).Evaluate(*tree);
}

FormulaValue EvaluateFormula(std::string_view formula, const FormulaContext& context) {
  // A formula the evaluator cannot finish (no memory for a result, a fault
  // in a function) shows as an error value in its cell, as the spreadsheet
  // shows one; it never ends the program that asked.
  try {
    return EvaluateFormulaUnguarded(formula, context);
  } catch (const std::exception&) {
    return CellError::Value;
  }
}

// The Nested guard raises the depth on entry and lowers it on every way out through its
// destructor; at 800 levels the node is not evaluated at all.
FormulaValue FormulaEvaluator::Evaluate(const FormulaNode& node) {
  if (depth_ >= kMaxEvaluationDepth) return CellError::Value;
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(++d) {}
    ~Nested() { --depth; }
  } nested(depth_);
  return EvaluateNode(node);
}

FormulaValue FormulaEvaluator::EvaluateNode(const FormulaNode& node) {
  using Kind = FormulaNode::Kind;
  switch (node.kind) {
    case Kind::Number: return node.number;
    case Kind::Text: return node.text;
    case Kind::Bool: return node.boolean;
    case Kind::Error: return node.error;
    case Kind::Array: return node.array;
    case Kind::Reference: return Reference(node.ref);
    case Kind::Name: return Name(node.text);
    case Kind::Missing: return std::monostate{};
    case Kind::Negate: case Kind::Plus: case Kind::Percent: case Kind::Binary: return Chain(node);
    // CallFunction receives this evaluator so a function can evaluate only the arguments it needs.
    case Kind::Call: return CallFunction(*this, node);
  }
  return CellError::Value;
}

FormulaScalar FormulaEvaluator::ScalarOf(const FormulaValue& value) const {
  if (const auto* area = std::get_if<SheetArea>(&value)) {
    // A one-cell area reads that cell through CellAt, which also reports the read.
    if (area->range.first != area->range.last) return CellError::Value;
    return CellAt(area->sheet, area->range.first);
  }
  if (const auto* array = std::get_if<FormulaArray>(&value)) return array->items.front();
  return ScalarPart(value);
}

FormulaScalar FormulaEvaluator::CellAt(std::uint32_t sheet, CellRef cell) const {
  // The read is reported before the lookup. A cell absent from the sheet's store reads as empty,
  // and `sheet` must index the context book's sheets.
  if (context_.reads) context_.reads->Reading(sheet, {cell, cell});
  return ScalarOfCell(*context_.book, context_.book->sheets[sheet].cells.Find(cell.row, cell.column));
}

void FormulaEvaluator::ForEachCell(const SheetArea& area, const std::function<void(const FormulaScalar&)>& each) const {
  ForEachCellAt(area, [&each](CellRef, const FormulaScalar& value) { each(value); });
}

void FormulaEvaluator::ForEachCellAt(const SheetArea& area,
                                     const std::function<void(CellRef, const FormulaScalar&)>& each) const {
  // The whole area is reported once, up front, however few of its cells are stored.
  if (context_.reads) context_.reads->Reading(area.sheet, area.range);
  const CellRange& r = area.range;
  // Rows() gives the stored cells of the area's rows in row-then-column order, and cells outside
  // the columns are jumped over. For area B2:C3, a cell at A2 jumps to the first cell at or after
  // B2, and a cell at D2 jumps to row 3, column B.
  const std::span<const Cell> cells = context_.book->sheets[area.sheet].cells.Rows(r.first.row, r.last.row);
  for (std::size_t i = 0; i < cells.size();) {
    const Cell& cell = cells[i];
    if (cell.column < r.first.column) {
      i = SkipTo(cells, i, cell.row, r.first.column);
    } else if (cell.column > r.last.column) {
      i = SkipTo(cells, i, cell.row + 1, r.first.column);
    } else {
      if (cell.kind != CellKind::Empty) each({cell.row, cell.column}, ScalarOfCell(*context_.book, &cell));
      ++i;
    }
  }
}

std::shared_ptr<const AreaValues> FormulaEvaluator::Gathered(const SheetArea& area) const {
  if (context_.reads) context_.reads->Reading(area.sheet, area.range);
  // The read is reported before asking the book's area index, whose answer may be null.
  return AreaIndexesOf(*context_.book).Of(*context_.book, area);
}

FormulaValue FormulaEvaluator::Reference(const FormulaRef& ref) const {
  std::uint32_t sheet = context_.sheet;
  // The sheet name is matched without case. An unknown name, or a sheet that is not a worksheet,
  // is #REF!.
  if (ref.sheet) {
    const auto& sheets = context_.book->sheets;
    const auto found = std::find_if(sheets.begin(), sheets.end(),
                                    [&](const Sheet& each) { return EqualsNoCase(each.name, *ref.sheet); });
    if (found == sheets.end() || found->kind != SheetKind::Worksheet) return CellError::Ref;
    sheet = static_cast<std::uint32_t>(found - sheets.begin());
  }
  const CellRange& r = ref.range;
  // The corners are reordered so that first is the top-left one: B3:A1 becomes A1:B3.
  return SheetArea{sheet,
                   {{std::min(r.first.row, r.last.row), std::min(r.first.column, r.last.column)},
                    {std::max(r.first.row, r.last.row), std::max(r.first.column, r.last.column)}}};
}

FormulaMemo& FormulaEvaluator::Memo() {
  // The calculation's shared memo is preferred; otherwise one is made on first use and kept for
  // the evaluator's lifetime.
  if (context_.memo) return *context_.memo;
  if (!ownMemo_) ownMemo_ = std::make_unique<FormulaMemo>(*context_.book);
  return *ownMemo_;
}

// A defined name of the sheet, else of the book: its value found once, and
// kept unless a cell it read was not yet final or the names went too deep
// (from a shallower place the name may have a value).
FormulaValue FormulaEvaluator::Name(const std::string& name) {
  FormulaMemo& memo = Memo();
  const DefinedName* found = memo.Find(name, context_.sheet);
  if (!found) return CellError::Name;
  // Past 16 nested names, a found name is #NAME! and depthReached_ grows, so every enclosing name
  // sees the change and does not keep its value.
  if (nameDepth_ >= kMaxNameDepth) {
    ++depthReached_;
    return CellError::Name;
  }
  // A value already kept for this name and sheet is returned without evaluating again.
  if (const FormulaValue* kept = memo.Value(*found, context_.sheet)) return *kept;
  const FormulaNode* tree = memo.Tree(*found);
  // A name whose formula yields no tree is #VALUE!.
  if (!tree) return CellError::Value;
  // Both counts are taken before evaluating and compared afterwards; a rise in either means the
  // value may change on a later pass, so it is not kept.
  const std::size_t unsettled = context_.reads ? context_.reads->Unsettled() : 0;
  const int depthReached = depthReached_;
  ++nameDepth_;
  FormulaValue value = Evaluate(*tree);
  --nameDepth_;
  const bool settled = !context_.reads || context_.reads->Unsettled() == unsettled;
  if (settled && depthReached_ == depthReached) memo.Keep(*found, context_.sheet, value);
  return value;
}

// Operators nest through their first operand ("1+1+1" is (1+1)+1, "1%%" is
// (1%)%): that spine is walked in a loop, so a chain as long as a formula
// may be costs no stack; only the other operands are evaluated recursively.
FormulaValue FormulaEvaluator::Chain(const FormulaNode& top) {
  std::vector<const FormulaNode*> spine;
  const FormulaNode* at = &top;
  while (IsOperator(*at)) {
    spine.push_back(at);
    at = &at->children.front();
  }
  // In "1+2+3" the spine is [(1+2)+3, 1+2]: 1 is evaluated, then +2 is applied, then +3, from the
  // innermost operator outwards.
  FormulaValue value = Evaluate(*at);
  for (auto node = spine.rbegin(); node != spine.rend(); ++node)
    value = (*node)->kind == FormulaNode::Kind::Binary ? BinaryOperation(**node, std::move(value))
                                                       : Unary(**node, std::move(value));
  return value;
}

FormulaValue FormulaEvaluator::Unary(const FormulaNode& node, FormulaValue operand) {
  // Unary plus returns the operand untouched, even a reference or a text.
  if (node.kind == FormulaNode::Kind::Plus) return operand;
  // Negation multiplies by -1 and percent by 0.01 after ToNumber, so -"5" is -5 and "a"% is
  // #VALUE!. Arrays are mapped item by item, while anything else is reduced with ScalarOf first,
  // so a multi-cell reference is #VALUE!.
  const double factor = node.kind == FormulaNode::Kind::Negate ? -1.0 : 1.0 / kPercentDivisor;
  const auto apply = [factor](const FormulaScalar& value) -> FormulaScalar {
    const auto number = ToNumber(value);
    if (const CellError* error = ErrorIn(number)) return *error;
    return std::get<double>(number) * factor;
  };
  if (auto* array = std::get_if<FormulaArray>(&operand)) {
    for (FormulaScalar& item : array->items) item = apply(item);
    return operand;
  }
  return Widen(apply(ScalarOf(operand)));
}

FormulaValue FormulaEvaluator::BinaryOperation(const FormulaNode& node, const FormulaValue& left) {
  const std::string& op = node.text;
  // The right operand is evaluated only now, after Chain evaluated the left one, so operands are
  // evaluated left to right.
  const FormulaValue right = Evaluate(node.children[1]);
  // Joins two areas on one sheet into their bounding box, so (A1:B2):D1 gives A1:D2. An operand
  // that is not an area, or areas on two sheets, give #VALUE!.
  if (op == ":") {
    const auto* a = std::get_if<SheetArea>(&left);
    const auto* b = std::get_if<SheetArea>(&right);
    if (!a || !b || a->sheet != b->sheet) return CellError::Value;
    return SheetArea{a->sheet,
                     {{std::min(a->range.first.row, b->range.first.row), std::min(a->range.first.column, b->range.first.column)},
                      {std::max(a->range.last.row, b->range.last.row), std::max(a->range.last.column, b->range.last.column)}}};
  }
  const auto* a = std::get_if<FormulaArray>(&left);
  const auto* b = std::get_if<FormulaArray>(&right);
  if (!a && !b) {
    // With no array on either side, each reference is reduced to one value first, so A1:A2+1 is
    // #VALUE!.
    return Widen(Operation(op, ScalarOf(left), ScalarOf(right)));
  }
  // A single-value side becomes a 1 by 1 array that Stretched repeats everywhere. The result takes
  // the larger row and column counts: {1,2,3}+{10;20} gives 2 by 3, and a 2-item row plus a 3-item
  // row give 1 by 3 whose third item is #N/A.
  const FormulaArray one{1, 1, {ScalarOf(a ? right : left)}};
  const FormulaArray& x = a ? *a : one;
  const FormulaArray& y = b ? *b : one;
  FormulaArray result{std::max(x.rows, y.rows), std::max(x.columns, y.columns), {}};
  // The product is taken in size_t, so two 32-bit counts cannot wrap before the limit is checked
  // and before anything is reserved.
  if (std::size_t{result.rows} * result.columns > kMaxArrayItems) return CellError::Value;
  result.items.reserve(std::size_t{result.rows} * result.columns);
  for (std::uint32_t row = 0; row < result.rows; ++row)
    for (std::uint32_t column = 0; column < result.columns; ++column)
      result.items.push_back(Operation(op, Stretched(x, row, column), Stretched(y, row, column)));
  return result;
}

}  // namespace plat::xl
