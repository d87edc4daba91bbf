#pragma once
// Absolute A1 addresses ("$AB$12", "$B$3:$D$9", "$AAA$1:$XFD$3") as the
// layout and border passes use them. Columns run from A = 1 to XFD = 16,384
// through the shared column-letter codec (common/column_letters.h).
#include <string>
#include <string_view>

#include "common/cell_address.h"

// The address helpers of the Excel utilities. The Excel connection's own
// operations join this class where that connection is built.
class ExcelUtils {
 public:
  virtual ~ExcelUtils() = default;

  // "$A$5", "$AA$5", "$XFD$5"; an empty text when row or column is not
  // positive (after a message box) or the column is beyond XFD.
  static std::string GetCellAddress(int row, int column);
  // First cell of a range such as "$B$3:$D$9" (or a single cell). "$5" and
  // the like set only the row and return 0. Lower case is not folded, so
  // "$b$4" is no cell.
  static int ParseRangeStartCell(const std::string& text, int& row, int& column);
  // Last cell of a range: the cell after the first ":".
  static int ParseRangeEndCell(const std::string& text, int& row, int& column);
  // A single cell; lower-case letters are upper-cased first.
  static int ParseCellAddress(std::string text, int& row, int& column);
};
