/*
 * Rewrites a conditional-format formula for one cell by scanning it token by token and turning
 * each relative cell reference into an absolute address, shifted by the cell's offset from the
 * applies-to origin. RelocateFormula parses the cell and finds the origin with AppliesToOrigin,
 * which folds each comma-separated piece through TakePiece. It then copies quoted runs and
 * punctuation as they are and passes each run of name characters to MakeAbsoluteReference, unless
 * "(" or "!" follows the run. That function reads the token with ReadReference, moves each
 * relative coordinate with Moved, and formats the result with GetCellAddress. The CXZQAddin
 * members at the end forward to these free functions.
 */
#include "addin/formula_relocation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "addin/xzq_addin.h"
#include "common/cell_address.h"
#include "common/column_letters.h"
#include "platform/win/msgbox.h"

namespace {

using gridora::kDollar;
// Separates the pieces of an applies-to text, as in "$A$1:$A$4,$C$3".
constexpr char kFormulaAreaSeparator = ',';
using gridora::kRangeSeparator;
constexpr char kTextQuote = '"';
constexpr char kSheetQuote = '\'';
// A name followed by one of these is a function or a sheet, never a cell.
constexpr char kCallOpen = '(';
constexpr char kSheetEnd = '!';
// Digits of the last row, 1,048,576.
constexpr std::size_t kMaxRowDigits = 7;
constexpr const char* kNotPositiveMessage = "The row index and column index should be a positive number.";
constexpr const char* kMoveFailedFormat = "Failed to get the absolute address: %d, %d.";

using gridora::IsAsciiLetter;
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
// Characters of a reference or of a name it could be mistaken in.
bool IsNameCharacter(char ch) { return IsAsciiLetter(ch) || IsDigit(ch) || ch == kDollar || ch == '_' || ch == '.'; }
char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// A parsed token: column is the 1-based number from ColumnNumber, and row lies in 1 to
// kMaxSheetRow.
struct Reference {
  int column = 0;
  int row = 0;
  bool columnAbsolute = false;
  bool rowAbsolute = false;
};

// [$]letters[$]digits naming a cell of the sheet, or nothing.
std::optional<Reference> ReadReference(std::string_view token) {
  Reference reference;
  std::size_t at = 0;
  // An optional "$" before the letters makes the column absolute.
  reference.columnAbsolute = at < token.size() && token[at] == kDollar;
  if (reference.columnAbsolute) ++at;
  std::string letters;
  // Letters are upper-cased, so "b7" reads as column B. The run stops one letter past
  // kMaxColumnLetters. A letter left over after that is neither "$" nor a digit, so the digit
  // check below rejects the token.
  for (; at < token.size() && IsAsciiLetter(token[at]) && letters.size() <= gridora::kMaxColumnLetters; ++at)
    letters += Upper(token[at]);
  reference.column = gridora::ColumnNumber(letters);
  // Zero means there were no letters, or ColumnNumber gave no column for them.
  if (reference.column == 0) return std::nullopt;
  reference.rowAbsolute = at < token.size() && token[at] == kDollar;
  if (reference.rowAbsolute) ++at;
  const std::size_t digits = at;
  while (at < token.size() && IsDigit(token[at])) ++at;
  // Rejects trailing characters, a missing row and rows of more than seven digits. This also keeps
  // stoi in range: "A12345678" fails here before any conversion.
  if (at != token.size() || at == digits || at - digits > kMaxRowDigits) return std::nullopt;
  reference.row = std::stoi(std::string(token.substr(digits)));
  // "A0" and rows past the sheet's last row are not cells.
  if (reference.row < 1 || reference.row > gridora::kMaxSheetRow) return std::nullopt;
  return reference;
}

// One coordinate moved: absolute stays, relative follows the cell.
std::int64_t Moved(int value, bool absolute, int cell, int origin) {
  if (absolute) return value;
  // A relative coordinate keeps its distance from the origin. Row 3 with origin row 2 and cell row
  // 5 gives 5 + 3 - 2 = 6. A non-positive origin puts the coordinate on the cell itself. The
  // 64-bit sum cannot overflow before the range check.
  return origin > 0 ? std::int64_t{cell} + value - origin : cell;
}

// The index past a quoted run starting at `open` (a doubled quote stays
// inside), or the end of the text when it is not closed.
std::size_t QuotedEnd(std::string_view text, std::size_t open) {
  // The run closes on the same quote character that opened it. In 'It''s'!A1 the doubled quote is
  // skipped, and the run ends after the last quote.
  const char quote = text[open];
  std::size_t at = open + 1;
  while (at < text.size()) {
    if (text[at] != quote) ++at;
    else if (at + 1 < text.size() && text[at + 1] == quote) at += 2;
    else return at + 1;
  }
  return text.size();
}

std::string_view Trimmed(std::string_view text) {
  // Only spaces are trimmed; an all-space piece becomes empty.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Lowers the origin by one applies-to piece; a piece that does not parse is ignored.
void TakePiece(std::string_view piece, std::optional<formula_relocation::CellPosition>& origin) {
  formula_relocation::CellPosition cell;
  // The search for the range separator starts at index 1, so a separator in the first character
  // does not make a range.
  const bool range = piece.size() > 1 && piece.find(kRangeSeparator, 1) != std::string_view::npos;
  if (range ? !formula_relocation::ParseFirstCell(piece, cell.row, cell.column)
            : !formula_relocation::ParseCellAddress(piece, cell.row, cell.column))
    return;
  // Origin C5 plus the range starting at B7 gives B5. A single cell at A9 then leaves B5, because
  // row 9 is below row 5.
  if (!origin) {
    origin = cell;
  } else if (range) {
    origin->row = std::min(origin->row, cell.row);
    origin->column = std::min(origin->column, cell.column);
  } else if (cell.row <= origin->row && cell.column <= origin->column) {
    origin = cell;
  }
}

}  // namespace

namespace formula_relocation {

std::string GetCellAddress(int row, int column) {
  // The box is shown and an empty text returned; callers receive "" rather than an address.
  if (row <= 0 || column <= 0) {
    AfxMessageBox(kNotPositiveMessage);
    return {};
  }
  return gridora::AbsoluteCellAddress(row, column);
}

int ParseCellAddress(std::string_view text, int& row, int& column) {
  return gridora::ParseFirstAbsoluteCell(text, row, column);
}

int ParseFirstCell(std::string_view text, int& row, int& column) { return ParseCellAddress(text, row, column); }

int ParseRangeEnd(std::string_view text, int& row, int& column) {
  return gridora::ParseRangeLastCell(text, row, column);
}

std::string MakeAbsoluteReference(std::string_view reference, int cellRow, int cellColumn, int originRow,
                                  int originColumn) {
  const std::optional<Reference> parts = ReadReference(reference);
  // Tokens such as "TRUE", "SUM" or "$A$1" come back exactly as written. A mixed token such as
  // "a$1" becomes a fully absolute address.
  if (!parts || (parts->rowAbsolute && parts->columnAbsolute)) return std::string(reference);
  const std::int64_t row = Moved(parts->row, parts->rowAbsolute, cellRow, originRow);
  const std::int64_t column = Moved(parts->column, parts->columnAbsolute, cellColumn, originColumn);
  // When a moved coordinate leaves the sheet, the box names the cell, not the reference, and the
  // cell's own address replaces the reference.
  if (row < 1 || row > gridora::kMaxSheetRow || column < 1 || column > gridora::kMaxSheetColumn) {
    char message[96];
    std::snprintf(message, sizeof message, kMoveFailedFormat, cellRow, cellColumn);
    AfxMessageBox(message);
    return GetCellAddress(cellRow, cellColumn);
  }
  return GetCellAddress(static_cast<int>(row), static_cast<int>(column));
}

std::optional<CellPosition> AppliesToOrigin(std::string_view appliesTo) {
  std::optional<CellPosition> origin;
  // Walks the comma-separated pieces. Empty pieces, as in ",,", are skipped; a text without commas
  // is one piece.
  while (!appliesTo.empty()) {
    const std::size_t comma = appliesTo.find(kFormulaAreaSeparator);
    const std::string_view piece = Trimmed(appliesTo.substr(0, comma));
    if (!piece.empty()) TakePiece(piece, origin);
    appliesTo = comma == std::string_view::npos ? std::string_view{} : appliesTo.substr(comma + 1);
  }
  return origin;
}

std::optional<std::string> RelocateFormula(std::string_view formula, std::string_view cellAddress,
                                           std::string_view appliesTo, int excelMajorVersion) {
  CellPosition cell;
  // Each of these cases returns the formula unchanged, never nothing. The cell address must parse
  // as absolute, so "B5" without "$" leaves the formula as it is.
  if (excelMajorVersion < kFirstMovingExcel || cellAddress.size() <= 1 ||
      !ParseCellAddress(cellAddress, cell.row, cell.column) || cell.row <= 0 || cell.row > gridora::kMaxSheetRow)
    return std::string(formula);
  const std::optional<CellPosition> origin = AppliesToOrigin(appliesTo);
  if (!origin) return std::string(formula);
  // The length limit is applied only once the formula would actually be moved.
  if (formula.size() > kMaxFormulaLength) return std::nullopt;
  std::string moved;
  // Each pass copies one quoted run, one punctuation character or one run of name characters, and
  // then moves at to end. Formula "=A2>0" for cell "$B$5" with origin A2 gives "=$B$5>0".
  for (std::size_t at = 0; at < formula.size();) {
    std::size_t end = at + 1;
    if (formula[at] == kTextQuote || formula[at] == kSheetQuote) {
      end = QuotedEnd(formula, at);
      moved += formula.substr(at, end - at);
    } else if (!IsNameCharacter(formula[at])) {
      moved += formula[at];
    } else {
      while (end < formula.size() && IsNameCharacter(formula[end])) ++end;
      const std::string_view token = formula.substr(at, end - at);
      // In "Sheet2!A1" the name Sheet2 stays and A1 moves; in "SUM(A1)" only A1 moves. ":" is not
      // a name character, so both ends of "A1:B2" move separately.
      const bool name = end < formula.size() && (formula[end] == kCallOpen || formula[end] == kSheetEnd);
      moved += name ? std::string(token)
                    : MakeAbsoluteReference(token, cell.row, cell.column, origin->row, origin->column);
    }
    // Checked after every token, so a growing result stops as soon as it passes the limit.
    if (moved.size() > kMaxFormulaLength) return std::nullopt;
    at = end;
  }
  return moved;
}

}  // namespace formula_relocation

// The add-in object's names for these operations.

std::optional<std::string> CXZQAddin::RelocateFormula(const std::string& formula, const std::string& cellAddress,
                                                      const std::string& appliesTo) const {
  // The cut-off version is the add-in's own excelVersion_.
  return formula_relocation::RelocateFormula(formula, cellAddress, appliesTo, excelVersion_);
}

std::string CXZQAddin::MakeAbsoluteReference(const std::string& reference, int cellRow, int cellColumn,
                                             int originRow, int originColumn) {
  return formula_relocation::MakeAbsoluteReference(reference, cellRow, cellColumn, originRow, originColumn);
}

std::string CXZQAddin::GetCellAddress(int row, int column) { return formula_relocation::GetCellAddress(row, column); }

int CXZQAddin::ParseCellAddress(const std::string& text, int& row, int& column) {
  return formula_relocation::ParseCellAddress(text, row, column);
}

int CXZQAddin::ParseFirstCell(const std::string& text, int& row, int& column) {
  return formula_relocation::ParseFirstCell(text, row, column);
}

int CXZQAddin::ParseRangeEnd(const std::string& text, int& row, int& column) {
  return formula_relocation::ParseRangeEnd(text, row, column);
}
