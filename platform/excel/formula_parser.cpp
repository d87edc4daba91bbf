/*
 * Turns formula text into a FormulaNode tree by recursive descent over its tokens, with one method
 * per precedence level from comparisons down to single operands. MoveFormula separately rewrites
 * the references in formula text. Depth counters stop the recursion before the stack runs out, and
 * a formula that is too long or nested too deeply becomes a #VALUE! leaf instead of failing to
 * parse. The destructor frees trees in a loop, so even a chain of operators thousands long is
 * freed without deep recursion.
 */
#include "platform/excel/formula_parser.h"

#include <cctype>

#include "platform/excel/cell_reference.h"
#include "platform/excel/text_length.h"

namespace plat::xl {
namespace {

// Longer formulas and deeper nesting are refused as damaged: the spreadsheet
// itself takes at most 8,192 characters and 64 levels of functions. The
// length bounds every chain of operators (at most one per two characters),
// which the evaluator walks without recursing; the nesting bound keeps the
// parser's recursion (and the evaluator's, into operands and arguments) off
// the end of the stack.
constexpr int kMaxFunctionDepth = 64;
// Counts each Expression entered (the whole formula, each parenthesis and each function argument)
// and each unary sign; function calls also count, separately, against kMaxFunctionDepth.
constexpr int kMaxDepth = 100;

using Kind = FormulaNode::Kind;

FormulaNode Leaf(Kind kind) {
  FormulaNode node;
  node.kind = kind;
  return node;
}

FormulaNode Binary(std::string op, FormulaNode left, FormulaNode right) {
  FormulaNode node = Leaf(Kind::Binary);
  node.text = std::move(op);
  node.children.push_back(std::move(left));
  node.children.push_back(std::move(right));
  return node;
}

bool IsComparison(const std::string& op) {
  return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

class Parser {
 public:
  explicit Parser(std::vector<FormulaToken> tokens) : tokens_(std::move(tokens)) {}

  std::optional<FormulaNode> Run() {
    auto node = Expression();
    // This is checked before the result, because once a bound is passed every level returns
    // nothing, and the formula then becomes the #VALUE! leaf instead of failing.
    if (tooDeep_) return Damaged();
    // Any tokens left over fail the parse, so "1 2" yields nothing rather than 1.
    if (!node || Peek().kind != TokenKind::End) return std::nullopt;
    return node;
  }

  // A formula past the bounds reads as #VALUE!, the value its cell then shows.
  static FormulaNode Damaged() {
    FormulaNode node = Leaf(Kind::Error);
    node.error = CellError::Value;
    return node;
  }

 private:
  const FormulaToken& Peek() const { return tokens_[at_]; }
  bool PeekOperator(const char* op) const { return Peek().kind == TokenKind::Operator && Peek().text == op; }
  // Take stops on the last token and returns it again on later calls, so a parse that reads past
  // the input keeps seeing the final token instead of leaving the vector.
  const FormulaToken& Take() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }

  std::nullopt_t TooDeep() {
    tooDeep_ = true;
    return std::nullopt;
  }

  // One level of left-to-right binary operators.
  template <class Accept, class Operand>
  std::optional<FormulaNode> Level(Accept accept, Operand operand) {
    auto left = (this->*operand)();
    while (left && Peek().kind == TokenKind::Operator && accept(Peek().text)) {
      std::string op = Take().text;
      auto right = (this->*operand)();
      if (!right) return std::nullopt;
      // The tree grows on the left, so "1-2-3" becomes (1-2)-3.
      left = Binary(std::move(op), std::move(*left), std::move(*right));
    }
    return left;
  }

  std::optional<FormulaNode> Expression() {
    if (++depth_ > kMaxDepth) return TooDeep();
    auto node = Level(IsComparison, &Parser::Concatenation);
    --depth_;
    return node;
  }
  std::optional<FormulaNode> Concatenation() {
    return Level([](const std::string& op) { return op == "&"; }, &Parser::Additive);
  }
  std::optional<FormulaNode> Additive() {
    return Level([](const std::string& op) { return op == "+" || op == "-"; }, &Parser::Multiplicative);
  }
  std::optional<FormulaNode> Multiplicative() {
    return Level([](const std::string& op) { return op == "*" || op == "/"; }, &Parser::Power);
  }
  std::optional<FormulaNode> Power() {
    // This level also groups left to right, so "2^3^2" is (2^3)^2, which is 64.
    return Level([](const std::string& op) { return op == "^"; }, &Parser::Percent);
  }

  // The "%" sign wraps whatever Unary returned, so "-50%" is Percent(Negate(50)) and "50%%" nests
  // two Percent nodes.
  std::optional<FormulaNode> Percent() {
    auto node = Unary();
    while (node && PeekOperator("%")) {
      Take();
      FormulaNode percent = Leaf(Kind::Percent);
      percent.children.push_back(std::move(*node));
      node = std::move(percent);
    }
    return node;
  }

  std::optional<FormulaNode> Unary() {
    if (!PeekOperator("-") && !PeekOperator("+")) return Range();
    const bool negate = Take().text == "-";
    // A run of signs recurses once per sign, so signs count toward kMaxDepth just as parentheses
    // do; "--1" is Negate(Negate(1)).
    if (++depth_ > kMaxDepth) return TooDeep();
    auto operand = Unary();
    --depth_;
    if (!operand) return std::nullopt;
    FormulaNode node = Leaf(negate ? Kind::Negate : Kind::Plus);
    node.children.push_back(std::move(*operand));
    return node;
  }

  std::optional<FormulaNode> Range() {
    // ":" sits below the signs, so "-A1:B2" negates the whole range.
    return Level([](const std::string& op) { return op == ":"; }, &Parser::Primary);
  }

  std::optional<FormulaNode> Primary() {
    const FormulaToken& token = Take();
    FormulaNode node;
    switch (token.kind) {
      case TokenKind::Number: node = Leaf(Kind::Number); node.number = token.number; return node;
      case TokenKind::Text: node = Leaf(Kind::Text); node.text = token.text; return node;
      case TokenKind::Bool: node = Leaf(Kind::Bool); node.boolean = token.boolean; return node;
      case TokenKind::Error: node = Leaf(Kind::Error); node.error = token.error; return node;
      case TokenKind::Reference: node = Leaf(Kind::Reference); node.ref = token.ref; return node;
      case TokenKind::Name: node = Leaf(Kind::Name); node.text = token.text; return node;
      case TokenKind::Function: return Call(token.text);
      case TokenKind::OpenBrace: return Array();
      case TokenKind::Open: {
        auto inner = Expression();
        if (!inner || Take().kind != TokenKind::Close) return std::nullopt;
        return inner;
      }
      // Any other token, such as an operator, "," or ")" where an operand belongs, fails the
      // parse.
      default: return std::nullopt;
    }
  }

  std::optional<FormulaNode> Call(const std::string& name) {
    if (++functionDepth_ > kMaxFunctionDepth) return TooDeep();
    auto node = Arguments(name);
    --functionDepth_;
    return node;
  }

  // After the name: "(" arguments ")"; an argument may be left out.
  std::optional<FormulaNode> Arguments(const std::string& name) {
    FormulaNode node = Leaf(Kind::Call);
    // Names are stored in capitals byte by byte; the cast to unsigned char keeps std::toupper
    // defined for bytes above 127.
    for (char c : name) node.text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The token after a function name is skipped without a check, as its opening parenthesis.
    Take();  // "("
    // "F()" gets no children, while "F(,)" gets two Missing ones.
    if (Peek().kind == TokenKind::Close) {
      Take();
      return node;
    }
    for (;;) {
      // An argument counts as missing when a comma or the closing parenthesis comes where it would
      // start, so "IF(A1,,2)" has the children A1, Missing and 2.
      if (Peek().kind == TokenKind::Comma || Peek().kind == TokenKind::Close) {
        node.children.push_back(Leaf(Kind::Missing));
      } else {
        auto argument = Expression();
        if (!argument) return std::nullopt;
        node.children.push_back(std::move(*argument));
      }
      const TokenKind next = Take().kind;
      if (next == TokenKind::Close) return node;
      if (next != TokenKind::Comma) return std::nullopt;
    }
  }

  // After "{": constants by "," in a row and ";" between rows, "}".
  std::optional<FormulaNode> Array() {
    // Items are stored row by row: "{1,2;3,4}" gives items 1, 2, 3, 4 with 2 columns and 2 rows.
    FormulaNode node = Leaf(Kind::Array);
    FormulaArray& array = node.array;
    std::uint32_t column = 0;
    for (;;) {
      auto item = Constant();
      if (!item) return std::nullopt;
      array.items.push_back(std::move(*item));
      ++column;
      const TokenKind next = Take().kind;
      if (next == TokenKind::Comma) continue;
      // The first row sets the width, so a later row that is shorter or longer, as in "{1,2;3}",
      // fails the parse.
      if (array.rows == 0) array.columns = column;
      if (column != array.columns || (next != TokenKind::Semicolon && next != TokenKind::CloseBrace))
        return std::nullopt;
      ++array.rows;
      column = 0;
      if (next == TokenKind::CloseBrace) return node;
    }
  }

  std::optional<FormulaScalar> Constant() {
    // Only a "-" directly before a number is taken as a sign; a "-" before any other constant
    // fails, and so does a "+" anywhere.
    const bool negative = PeekOperator("-");
    if (negative) Take();
    const FormulaToken& token = Take();
    if (token.kind == TokenKind::Number) return FormulaScalar{negative ? -token.number : token.number};
    if (negative) return std::nullopt;
    if (token.kind == TokenKind::Text) return FormulaScalar{token.text};
    if (token.kind == TokenKind::Bool) return FormulaScalar{token.boolean};
    if (token.kind == TokenKind::Error) return FormulaScalar{token.error};
    return std::nullopt;
  }

  std::vector<FormulaToken> tokens_;
  std::size_t at_ = 0;
  int depth_ = 0;
  int functionDepth_ = 0;
  bool tooDeep_ = false;
};

std::string_view WithoutEquals(std::string_view formula) {
  std::size_t i = 0;
  while (i < formula.size() && (formula[i] == ' ' || formula[i] == '\t')) ++i;
  // Blanks before the "=" and a single "=" are removed, so "==1" keeps its second "=".
  if (i < formula.size() && formula[i] == '=') ++i;
  return formula.substr(i);
}

// One side of a moved address; false when it leaves the sheet.
bool MovePart(std::int64_t value, bool absolute, std::int64_t by, std::int64_t limit, std::uint32_t& out) {
  // Absolute parts stay put; a relative row 1 moved by -1 becomes 0, which is off the sheet, and
  // the whole reference then turns into #REF!.
  const std::int64_t moved = absolute ? value : value + by;
  if (moved < 1 || moved > limit) return false;
  out = static_cast<std::uint32_t>(moved);
  return true;
}

std::string CellPart(std::optional<std::uint32_t> column, bool columnAbsolute, std::optional<std::uint32_t> row,
                     bool rowAbsolute) {
  std::string text;
  if (column) text += (columnAbsolute ? "$" : "") + ColumnName(*column);
  if (row) text += (rowAbsolute ? "$" : "") + std::to_string(*row);
  return text;
}

std::string MovedAddress(const FormulaRef& ref, std::int64_t rows, std::int64_t columns) {
  using RefKind = FormulaRef::Kind;
  // A Columns reference has no row part and a Rows reference has no column part, so those parts
  // are neither moved nor written.
  const bool hasRows = ref.kind != RefKind::Columns;
  const bool hasColumns = ref.kind != RefKind::Rows;
  CellRange moved = ref.range;
  bool inside = true;
  if (hasRows) {
    inside &= MovePart(ref.range.first.row, ref.firstRowAbsolute, rows, kMaxRows, moved.first.row);
    inside &= MovePart(ref.range.last.row, ref.lastRowAbsolute, rows, kMaxRows, moved.last.row);
  }
  if (hasColumns) {
    inside &= MovePart(ref.range.first.column, ref.firstColumnAbsolute, columns, kMaxColumns, moved.first.column);
    inside &= MovePart(ref.range.last.column, ref.lastColumnAbsolute, columns, kMaxColumns, moved.last.column);
  }
  if (!inside) return "#REF!";
  const auto row = [&](std::uint32_t r) { return hasRows ? std::optional<std::uint32_t>(r) : std::nullopt; };
  const auto column = [&](std::uint32_t c) { return hasColumns ? std::optional<std::uint32_t>(c) : std::nullopt; };
  std::string text = CellPart(column(moved.first.column), ref.firstColumnAbsolute, row(moved.first.row),
                              ref.firstRowAbsolute);
  // A Cell reference is written as one address, and every other kind as two addresses joined by
  // ":".
  if (ref.kind == RefKind::Cell) return text;
  return text + ":" +
         CellPart(column(moved.last.column), ref.lastColumnAbsolute, row(moved.last.row), ref.lastRowAbsolute);
}

}  // namespace

FormulaNode::~FormulaNode() {
  // A chain of operators is as deep as it is long: its nodes are taken apart
  // one by one here, where freeing them in turn would recurse once per node.
  if (children.empty()) return;
  // Each popped node's children join the list before that node is destroyed; the moved-from
  // children left behind have empty lists, so their destructors return at once.
  std::vector<FormulaNode> pending = std::move(children);
  while (!pending.empty()) {
    FormulaNode last = std::move(pending.back());
    pending.pop_back();
    for (FormulaNode& child : last.children) pending.push_back(std::move(child));
  }
}

bool IsFormulaTooLong(std::string_view formula) { return LongerThanUnits(formula, kMaxFormulaLength); }

std::optional<FormulaNode> ParseFormula(std::string_view formula) {
  formula = WithoutEquals(formula);
  // The length is measured after the "=" and the leading blanks are gone.
  if (IsFormulaTooLong(formula)) return Parser::Damaged();
  return Parser(TokenizeFormula(formula)).Run();
}

std::string MoveFormula(std::string_view formula, std::int64_t rows, std::int64_t columns) {
  std::string out;
  std::size_t copied = 0;
  for (const FormulaToken& token : TokenizeFormula(formula)) {
    if (token.kind != TokenKind::Reference) continue;
    // Text between references is copied as written, and only the span from addressBegin to the
    // token's end is replaced, so whatever the token holds before its address is kept.
    out.append(formula.substr(copied, token.addressBegin - copied));
    out += MovedAddress(token.ref, rows, columns);
    copied = token.end;
  }
  out.append(formula.substr(copied));
  return out;
}

}  // namespace plat::xl
