#pragma once
// Moving a conditional format's formula to the cell being imported. Excel
// stores a condition's formula for the first cell of the range it applies
// to; its relative references must follow the cell, as Excel moves them when
// it shows the format. Every moved reference becomes absolute. The add-in
// object's RelocateFormula, MakeAbsoluteReference, GetCellAddress and the
// address parsers are these functions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace formula_relocation {

// Longest formula that is moved; a longer one, or one that would grow past
// it, cannot be moved.
inline constexpr std::size_t kMaxFormulaLength = 1023;
// From this version formulas come as stored and conditions know their range.
inline constexpr int kFirstMovingExcel = 12;

// "$B$7" for row 7, column 2 (A to XFD); for a row or column that is not
// positive, the box "The row index and column index should be a positive
// number." and an empty text. A column past XFD gives an empty text.
std::string GetCellAddress(int row, int column);

// The absolute cell at the first "$" of the text: 1 with row and column, or 0
// with both untouched. The letters must be followed by "$"; nothing past the
// text is read.
int ParseCellAddress(std::string_view text, int& row, int& column);
// The first cell of a range: the same parse.
int ParseFirstCell(std::string_view text, int& row, int& column);
// The cell right after the first ":", which must start with "$".
int ParseRangeEnd(std::string_view text, int& row, int& column);

// One reference token moved from the origin (the applies-to range's top-left
// cell) to the cell, as an absolute address. A token that is not wholly
// [$]letters[$]digits naming a cell of the sheet (either case), or whose
// parts are both absolute, comes back unchanged. A moved reference off the
// sheet gives the box "Failed to get the absolute address: %d, %d." (the
// cell's row and column) and the cell's own address.
std::string MakeAbsoluteReference(std::string_view reference, int cellRow, int cellColumn, int originRow,
                                  int originColumn);

struct CellPosition {
  int row = 0;
  int column = 0;
};
// The top-left cell of an applies-to address ("$A$1:$A$10,$C$3"): each range
// lowers the origin's row and column apart; a single cell replaces it only
// when it lies above and left of both. Pieces that do not parse are ignored;
// nothing when none parses.
std::optional<CellPosition> AppliesToOrigin(std::string_view appliesTo);

// The formula with its relative references moved from the applies-to
// range's origin to the cell at `cellAddress`. Unchanged before Excel 12 or
// when the cell address or the applies-to text gives no cell; texts in
// double quotes and sheet names in single quotes stay, and so do names
// followed by "(" or "!". Nothing when the formula, or the moved one, is
// longer than kMaxFormulaLength: such a condition cannot be examined.
std::optional<std::string> RelocateFormula(std::string_view formula, std::string_view cellAddress,
                                           std::string_view appliesTo, int excelMajorVersion);

}  // namespace formula_relocation
