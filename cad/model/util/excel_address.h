#pragma once
// Absolute A1 addresses ("$AB$12", "$B$3:$D$9", "$AAA$1:$XFD$3") as the
// layout and border passes use them. Columns run from A = 1 to XFD = 16,384
// through the shared column-letter codec (common/column_letters.h).
#include <string>
#include <string_view>

#include "cad/excel/excel_utils.h"

namespace gridora {

// Reads "$L$n" with one to three upper-case letters L (A to XFD) starting at
// the "$" at `dollar`. 1 with row and column set; 0 with both untouched for
// any other form (lower-case letters included), never reading past the text.
int ParseAbsoluteColumnRow(std::string_view text, std::size_t dollar, int& row, int& column);

}  // namespace gridora
