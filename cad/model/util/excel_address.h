#pragma once
// Absolute A1 addresses ("$AB$12", "$B$3:$D$9") as the layout and border
// passes use them. Columns run from A = 1 to ZZ = 702: the builder makes no
// longer form and the parsers accept none.
#include <string>
#include <string_view>

namespace gridora {

// Highest column with an address: "ZZ".
inline constexpr int kMaxAddressColumn = 26 * 26 + 26;

// Reads "$L$n" or "$LL$n" starting at the "$" at `dollar`. Letters count by
// character code from 'A' = 1 (lower case is not folded). 1 with row and
// column set; 0 with both untouched for any other form, never reading past
// the text.
int ParseAbsoluteColumnRow(std::string_view text, std::size_t dollar, int& row, int& column);

}  // namespace gridora

// The address helpers of the Excel utilities. The Excel connection's own
// operations join this class where that connection is built.
class ExcelUtils {
 public:
  virtual ~ExcelUtils() = default;

  // "$A$5", "$AA$5", ...; an empty text when row or column is not positive
  // (after a message box) or the column is beyond ZZ.
  static std::string GetCellAddress(int row, int column);
  // First cell of a range such as "$B$3:$D$9" (or a single cell). "$5" and
  // the like set only the row and return 0.
  static int ParseRangeStartCell(const std::string& text, int& row, int& column);
  // Last cell of a range: the cell after the first ":".
  static int ParseRangeEndCell(const std::string& text, int& row, int& column);
  // A single cell; lower-case letters are upper-cased first.
  static int ParseCellAddress(std::string text, int& row, int& column);
};
