/*
 * Splits a formula into tokens left to right: Run skips blanks, and Next picks a reader from the
 * token's first character, trying a reference before a number or word so that "A1", "1:3" or
 * "$B$2" become Reference tokens. ScanAddress builds references from one or two ScanPart sides,
 * and the Scanner's position i_ is moved only once a reader accepts its text. The kErrors table
 * serves both the Error reader and the two lookups at the end of the file. The list always ends
 * with one End or Bad token.
 */
#include "platform/excel/formula_tokens.h"

#include <array>
#include <charconv>

#include "platform/core/textconv.h"
#include "platform/excel/cell_reference.h"

namespace plat::xl {
namespace {

using detail::IsDigit;
using detail::kLetters;
using detail::kMaxColumnLetters;
using detail::kMaxRowDigits;

// One row of kErrors, read in both directions: literal to error when scanning or looking up, error
// to literal when writing.
struct ErrorName {
  CellError error;
  const char* literal;
};

// Longest first where one literal starts another ("#N/A" and "#NAME?" do not).
constexpr std::array<ErrorName, 8> kErrors = {{{CellError::Null, "#NULL!"},
                                               {CellError::Div0, "#DIV/0!"},
                                               {CellError::Value, "#VALUE!"},
                                               {CellError::Ref, "#REF!"},
                                               {CellError::Name, "#NAME?"},
                                               {CellError::Num, "#NUM!"},
                                               {CellError::NA, "#N/A"},
                                               {CellError::GettingData, "#GETTING_DATA"}}};

// ASCII letters only; column letters never include UTF-8 bytes, though those count as word
// characters.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
using detail::IsBlank;
// Characters of names and unquoted sheet names (non-ASCII letters come as
// UTF-8 bytes of 0x80 and above).
bool IsWordChar(char c) {
  // '$' counts as a word character so that "A$" stays one word, which Word then rejects as Bad.
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '\\' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// One side of an address: [$]letters and/or [$]digits.
struct RefPart {
  // Empty when that side has no letters (column) or no digits (row); both may be set.
  std::optional<std::uint32_t> column, row;
  bool columnAbsolute = false, rowAbsolute = false;
  std::size_t end = 0;
};

std::optional<std::uint32_t> ScanColumn(std::string_view s, std::size_t& i) {
  std::size_t letters = 0;
  std::uint32_t column = 0;
  while (i < s.size() && IsLetter(s[i])) {
    // The cap on letters keeps the running value from overflowing before the kMaxColumns check.
    if (++letters > kMaxColumnLetters) return std::nullopt;
    // OR with 0x20 lowercases the letter, so "ab" and "AB" both give 1 * kLetters + 2.
    column = column * kLetters + static_cast<std::uint32_t>((s[i] | 0x20) - 'a' + 1);
    ++i;
  }
  if (letters == 0 || column > kMaxColumns) return std::nullopt;
  return column;
}

std::optional<std::uint32_t> ScanRow(std::string_view s, std::size_t& i) {
  std::size_t digits = 0;
  std::uint32_t row = 0;
  while (i < s.size() && IsDigit(s[i])) {
    if (++digits > kMaxRowDigits) return std::nullopt;
    row = row * 10 + static_cast<std::uint32_t>(s[i] - '0');
    ++i;
  }
  // Rows count from 1, so "A0" is no reference.
  if (digits == 0 || row == 0 || row > kMaxRows) return std::nullopt;
  return row;
}

// A part ends where no word character and no "(" follows: "A1B" and "LOG10("
// are no references.
std::optional<RefPart> ScanPart(std::string_view s, std::size_t i) {
  RefPart part;
  std::size_t at = i;
  const bool columnDollar = at < s.size() && s[at] == '$';
  if (columnDollar) ++at;
  if (at < s.size() && IsLetter(s[at])) {
    part.column = ScanColumn(s, at);
    if (!part.column) return std::nullopt;
    part.columnAbsolute = columnDollar;
    const bool rowDollar = at < s.size() && s[at] == '$';
    // A '$' after the letters must have digits after it: "A$" and "A$B" fail outright instead of
    // yielding a column.
    if (rowDollar && (at + 1 >= s.size() || !IsDigit(s[at + 1]))) return std::nullopt;
    if (rowDollar) ++at;
    if (at < s.size() && IsDigit(s[at])) {
      part.row = ScanRow(s, at);
      if (!part.row) return std::nullopt;
      part.rowAbsolute = rowDollar;
    }
  } else if (at < s.size() && IsDigit(s[at])) {
    part.row = ScanRow(s, at);
    if (!part.row) return std::nullopt;
    // With digits only, a leading '$' marks the row absolute, as in "$3:$5".
    part.rowAbsolute = columnDollar;
  } else {
    return std::nullopt;
  }
  if (at < s.size() && (IsWordChar(s[at]) || s[at] == '(')) return std::nullopt;
  part.end = at;
  return part;
}

bool SameShape(const RefPart& a, const RefPart& b) {
  return a.column.has_value() == b.column.has_value() && a.row.has_value() == b.row.has_value();
}

// An address at `i`: a cell, cell:cell, columns:columns or rows:rows.
std::optional<FormulaRef> ScanAddress(std::string_view s, std::size_t i, std::size_t& end) {
  const auto first = ScanPart(s, i);
  if (!first) return std::nullopt;
  std::optional<RefPart> last;
  // A right side that fails is ignored: "A1:B2C" gives the cell A1, leaving ":" and "B2C" as
  // separate tokens.
  if (first->end < s.size() && s[first->end] == ':') last = ScanPart(s, first->end + 1);
  // Mixed shapes such as "A1:B" or "A:3" keep only the first side.
  if (last && !SameShape(*first, *last)) last.reset();
  const bool cell = first->column && first->row;
  // A column or row alone needs a partner: "A" or "3" without ":" is no reference.
  if (!cell && !last) return std::nullopt;
  const RefPart& second = last ? *last : *first;
  FormulaRef ref;
  ref.kind = !cell ? (first->column ? FormulaRef::Kind::Columns : FormulaRef::Kind::Rows)
                   : (last ? FormulaRef::Kind::Area : FormulaRef::Kind::Cell);
  // Missing sides are filled in: "A:C" spans rows 1..kMaxRows of columns 1..3, and a single cell
  // spans itself because second is first.
  ref.range = {{first->row.value_or(1), first->column.value_or(1)},
               {second.row.value_or(kMaxRows), second.column.value_or(kMaxColumns)}};
  ref.firstColumnAbsolute = first->columnAbsolute;
  ref.firstRowAbsolute = first->rowAbsolute;
  ref.lastColumnAbsolute = second.columnAbsolute;
  ref.lastRowAbsolute = second.rowAbsolute;
  end = second.end;
  return ref;
}

class Scanner {
 public:
  explicit Scanner(std::string_view formula) : s_(formula) {}

  std::vector<FormulaToken> Run() {
    std::vector<FormulaToken> tokens;
    for (;;) {
      while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
      FormulaToken token;
      token.begin = i_;
      // An End token has begin and end both at the text's length.
      if (i_ >= s_.size()) token.kind = TokenKind::End;
      else Next(token);
      token.end = i_;
      tokens.push_back(std::move(token));
      // A Bad token is kept, with end where its reader stopped, so callers can point at the
      // failure.
      if (tokens.back().kind == TokenKind::End || tokens.back().kind == TokenKind::Bad) return tokens;
    }
  }

 private:
  void Next(FormulaToken& token) {
    const char c = s_[i_];
    if (c == '"') return Text(token);
    if (c == '#') return Error(token);
    if (c == '\'') return QuotedSheet(token);
    // '$' plus a digit may only start a row reference like "$1:$3"; a digit or '.' may start a
    // reference or a number.
    if (IsDigit(c) || c == '.' || (c == '$' && i_ + 1 < s_.size() && IsDigit(s_[i_ + 1]))) {
      if (Address(token, std::nullopt, i_)) return;
      // A '$' start that is no address falls to Word, which makes it Bad.
      if (c != '$') return Number(token);
    }
    if (IsWordChar(c)) return Word(token);
    Punctuation(token);
  }

  void Text(FormulaToken& token) {
    token.kind = TokenKind::Text;
    // A doubled quote stands for one: "a""b" gives the text a"b.
    for (++i_; i_ < s_.size(); ++i_) {
      if (s_[i_] != '"') {
        token.text += s_[i_];
      } else if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
        token.text += '"';
        ++i_;
      } else {
        ++i_;
        return;
      }
    }
    token.kind = TokenKind::Bad;  // no closing quote
  }

  void Error(FormulaToken& token) {
    // Case-insensitive, first match wins; substr stops at the text's end, so a cut-off literal
    // just fails.
    for (const ErrorName& name : kErrors) {
      const std::string_view literal = name.literal;
      if (EqualsNoCase(s_.substr(i_, literal.size()), literal)) {
        token.kind = TokenKind::Error;
        token.error = name.error;
        i_ += literal.size();
        return;
      }
    }
    // i_ is not moved, so a Bad error token is empty.
    token.kind = TokenKind::Bad;
  }

  void QuotedSheet(FormulaToken& token) {
    std::string sheet;
    for (++i_; i_ < s_.size(); ++i_) {
      if (s_[i_] != '\'') {
        sheet += s_[i_];
      } else if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
        sheet += '\'';
        ++i_;
      } else {
        // Leaves i_ on the closing quote, or at the end when there is none.
        break;
      }
    }
    // A quoted name must be followed by "!" and an address; anything else, such as a quoted name
    // before a defined name, is Bad.
    if (i_ + 1 < s_.size() && s_[i_] == '\'' && s_[i_ + 1] == '!' && Address(token, sheet, i_ + 2)) return;
    token.kind = TokenKind::Bad;
  }

  // On failure nothing changes, so the caller can try another reading at i_.
  bool Address(FormulaToken& token, std::optional<std::string> sheet, std::size_t at) {
    std::size_t end = 0;
    auto ref = ScanAddress(s_, at, end);
    if (!ref) return false;
    ref->sheet = std::move(sheet);
    token.kind = TokenKind::Reference;
    token.ref = std::move(*ref);
    // Differs from token.begin when a sheet prefix precedes the address.
    token.addressBegin = at;
    i_ = end;
    return true;
  }

  void Number(FormulaToken& token) {
    std::size_t at = i_;
    while (at < s_.size() && IsDigit(s_[at])) ++at;
    // Digits, an optional point, digits: "12.", ".5" and "3" all qualify; a lone "." fails in
    // from_chars and becomes Bad.
    if (at < s_.size() && s_[at] == '.') ++at;
    while (at < s_.size() && IsDigit(s_[at])) ++at;
    if (at < s_.size() && (s_[at] == 'e' || s_[at] == 'E')) {
      std::size_t exponent = at + 1;
      if (exponent < s_.size() && (s_[exponent] == '+' || s_[exponent] == '-')) ++exponent;
      // The exponent is taken only with a digit after the optional sign; "1.5E" stops at "E",
      // which then counts as glued.
      if (exponent < s_.size() && IsDigit(s_[exponent])) {
        at = exponent;
        while (at < s_.size() && IsDigit(s_[at])) ++at;
      }
    }
    const auto parsed = std::from_chars(s_.data() + i_, s_.data() + at, token.number);
    // "1.5E" or "2A1" is no number: a letter glued to it could otherwise
    // become its exponent once a reference after it is moved.
    const bool glued = at < s_.size() && IsWordChar(s_[at]);
    // parsed.ptr must reach at, so every scanned character belongs to the number.
    token.kind = parsed.ec == std::errc() && parsed.ptr == s_.data() + at && !glued ? TokenKind::Number : TokenKind::Bad;
    i_ = at;
  }

  void Word(FormulaToken& token) {
    std::size_t end = i_;
    while (end < s_.size() && IsWordChar(s_[end])) ++end;
    const std::string_view word = s_.substr(i_, end - i_);
    // "Sheet1!A1": a word before "!" must be a sheet, and without an address after it the token is
    // Bad.
    if (end < s_.size() && s_[end] == '!') {
      if (!Address(token, std::string(word), end + 1)) token.kind = TokenKind::Bad;
      return;
    }
    // A word such as "AB12" is read as an address first; only if that fails is it a name, function
    // or boolean.
    if (Address(token, std::nullopt, i_)) return;
    i_ = end;
    token.text = std::string(word);
    // The "(" must follow at once: in "SUM (" the blank makes SUM a Name.
    const bool call = end < s_.size() && s_[end] == '(';
    if (word.find('$') != std::string_view::npos) token.kind = TokenKind::Bad;
    else if (call) token.kind = TokenKind::Function;
    else if (EqualsNoCase(word, "TRUE") || EqualsNoCase(word, "FALSE")) {
      token.kind = TokenKind::Bool;
      token.boolean = EqualsNoCase(word, "TRUE");
    } else token.kind = TokenKind::Name;
  }

  void Punctuation(FormulaToken& token) {
    // The character is consumed before the switch, so even a Bad token spans one byte.
    const char c = s_[i_++];
    switch (c) {
      case '(': token.kind = TokenKind::Open; return;
      case ')': token.kind = TokenKind::Close; return;
      case ',': token.kind = TokenKind::Comma; return;
      case ';': token.kind = TokenKind::Semicolon; return;
      case '{': token.kind = TokenKind::OpenBrace; return;
      case '}': token.kind = TokenKind::CloseBrace; return;
      case '+': case '-': case '*': case '/': case '^': case '&': case '=': case '%': case ':':
        token.kind = TokenKind::Operator;
        token.text = std::string(1, c);
        return;
      case '<': case '>': {
        token.kind = TokenKind::Operator;
        token.text = std::string(1, c);
        // Merges "<=", ">=" and "<>"; ">" followed by "<" stays two operators.
        if (i_ < s_.size() && (s_[i_] == '=' || (c == '<' && s_[i_] == '>'))) token.text += s_[i_++];
        return;
      }
      default: token.kind = TokenKind::Bad; return;
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::vector<FormulaToken> TokenizeFormula(std::string_view formula) { return Scanner(formula).Run(); }

// Compared case-insensitively, so "#n/a" matches.
std::optional<CellError> ErrorOfLiteral(std::string_view text) {
  for (const ErrorName& name : kErrors)
    if (EqualsNoCase(text, name.literal)) return name.error;
  return std::nullopt;
}

std::string ErrorLiteral(CellError error) {
  for (const ErrorName& name : kErrors)
    if (name.error == error) return name.literal;
  // An error missing from kErrors is written as "#VALUE!".
  return "#VALUE!";
}

}  // namespace plat::xl
