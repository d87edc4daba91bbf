#pragma once
// Reading absolute A1 cell addresses ("$AB$12") inside a text, for both
// deliverables. Columns are one to three upper-case letters through the
// column-letter codec; nothing here reads past the text.
#include <cstddef>
#include <string>
#include <string_view>

namespace gridora {

// The last row of a worksheet.
inline constexpr int kMaxSheetRow = 1048576;

// Marks of an address: before an absolute column or row ("$B$3"), and
// between the two cells of a range ("B3:C4").
inline constexpr char kDollar = '$';
inline constexpr char kRangeSeparator = ':';

// 'A' to 'Z' or 'a' to 'z', whatever the locale.
inline bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

// "$A$5", "$AA$5", "$XFD$5"; an empty text when the row is not positive or
// the column is outside A to XFD.
std::string AbsoluteCellAddress(int row, int column);

// atoi of the text from `from` on: leading blanks and a sign, then digits; 0
// when there are none or `from` is past the end; values outside int are held
// at its ends.
int LeadingInteger(std::string_view text, std::size_t from);

// Reads "$L$n" with one to three upper-case letters L (A to XFD) starting at
// the "$" at `dollar`. 1 with row and column set; 0 with both untouched for
// any other form (lower-case letters included), never reading past the text.
int ParseAbsoluteColumnRow(std::string_view text, std::size_t dollar, int& row, int& column);

// The absolute cell at the first "$" of the text ("Sheet1!$B$3:$C$4" gives
// row 3, column 2): as ParseAbsoluteColumnRow, 0 when the text has no "$".
int ParseFirstAbsoluteCell(std::string_view text, int& row, int& column);

// The cell after the first ":" of an absolute range ("$A$1:$C$7" gives row 7,
// column 3): 1, or 0 with both untouched when there is no ":" or no absolute
// cell right after it.
int ParseRangeLastCell(std::string_view text, int& row, int& column);

}  // namespace gridora
