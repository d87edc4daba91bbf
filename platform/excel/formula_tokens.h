#pragma once
// The tokens of a cell formula as the spreadsheet's evaluator reads them:
// numbers, "texts", TRUE/FALSE, error literals, references (A1, $A$1,
// A1:B9, A:C, 1:3, each possibly after Sheet! or 'It''s'!), names,
// function names, operators and punctuation. Blanks between tokens are
// skipped. Private to the platform.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/workbook_model.h"

namespace plat::xl {

// A reference as written: a cell, a rectangle of cells, whole columns (A:C)
// or whole rows (1:3). Whole columns keep rows 1..kMaxRows, whole rows
// columns 1..kMaxColumns.
struct FormulaRef {
  enum class Kind : std::uint8_t { Cell, Area, Columns, Rows };
  Kind kind = Kind::Cell;
  std::optional<std::string> sheet;  // the sheet name, unquoted; none: the formula's sheet
  CellRange range;                   // as written (not normalised)
  bool firstRowAbsolute = false, firstColumnAbsolute = false;
  bool lastRowAbsolute = false, lastColumnAbsolute = false;
};

enum class TokenKind : std::uint8_t {
  Number, Text, Bool, Error, Reference, Name, Function,  // Function: a name followed by "("
  Operator,  // + - * / ^ & = <> < > <= >= % :
  Open, Close, Comma, Semicolon, OpenBrace, CloseBrace,
  End, Bad
};

struct FormulaToken {
  TokenKind kind = TokenKind::End;
  std::size_t begin = 0;  // byte offsets into the formula text
  std::size_t end = 0;
  std::size_t addressBegin = 0;  // references: where the part after "!" starts
  std::string text;              // Text: unescaped; Name, Function: as written; Operator
  double number = 0.0;
  bool boolean = false;
  CellError error = CellError::Value;
  FormulaRef ref;
};

// The tokens of `formula` (a leading "=" is the caller's), ending with an End
// token; a character no token starts with gives a Bad token and ends the list.
std::vector<FormulaToken> TokenizeFormula(std::string_view formula);

// An error literal ("#N/A"); nothing when `text` is none.
std::optional<CellError> ErrorOfLiteral(std::string_view text);
// The literal of an error ("#DIV/0!").
std::string ErrorLiteral(CellError error);

namespace detail {

// White space between a formula's tokens.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace detail

}  // namespace plat::xl
