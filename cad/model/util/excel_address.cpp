/*
 * Reads and writes Excel absolute addresses for ExcelUtils. Each parser finds a '$' in the text
 * and hands the text from there to the shared absolute column-row reader, returning 1 for a whole
 * cell and 0 otherwise. Writing goes the other way, through the shared address writer, after a
 * range check. A range start uses the first '$' in the text; a range end needs a '$' straight
 * after the first ':'.
 */
#include "cad/model/util/excel_address.h"

#include "common/cell_address.h"
#include "platform/cad/message_box.h"

namespace {

using gridora::kDollar;
using gridora::kRangeSeparator;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The leading "$" and a digit: a whole-row reference such as "$5".
bool ReadRowReference(std::string_view text, std::size_t dollar, int& row) {
  // The size test guards the read of the next character, so "$" at the end, or "$A" with no digit
  // after the '$', gives false with row untouched.
  if (dollar + 1 >= text.size() || !IsDigit(text[dollar + 1])) return false;
  row = gridora::LeadingInteger(text, dollar + 1);
  return true;
}

// The cell reader's result is the success flag. When it fails, a row-only reference such as "$5"
// still writes row, but the result stays 0, so callers must go by the return value and not by row.
int ParseFromDollar(std::string_view text, std::size_t dollar, int& row, int& column) {
  if (gridora::ParseAbsoluteColumnRow(text, dollar, row, column)) return 1;
  ReadRowReference(text, dollar, row);  // sets the row, still not a cell
  return 0;
}

}  // namespace

std::string ExcelUtils::GetCellAddress(int row, int column) {
  // Zero or a negative value on either axis shows a critical message box and returns an empty
  // string; for example, (0, 3) yields "" and never reaches the writer.
  if (row <= 0 || column <= 0) {
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric,
                             "The row index and column index should be a positive number.",
                             MSGBOX_ICON_CRITICAL);
    return {};
  }
  return gridora::AbsoluteCellAddress(row, column);
}

int ExcelUtils::ParseRangeStartCell(const std::string& text, int& row, int& column) {
  const std::size_t dollar = text.find(kDollar);
  if (dollar == std::string::npos) return 0;
  return ParseFromDollar(text, dollar, row, column);
}

int ExcelUtils::ParseRangeEndCell(const std::string& text, int& row, int& column) {
  const std::size_t colon = text.find(kRangeSeparator);
  // For example, "$A$1:$C$4" finds the colon at 4 and parses from 5. "$A$1:C4" or a trailing ":"
  // gives 0 without any parsing.
  if (colon == std::string::npos || colon + 1 >= text.size() || text[colon + 1] != kDollar) return 0;
  return ParseFromDollar(text, colon + 1, row, column);
}

int ExcelUtils::ParseCellAddress(std::string text, int& row, int& column) {
  // Only ASCII lowercase letters are raised, so "$ab$12" parses as "$AB$12". The text is taken by
  // value, so the caller's string is unchanged.
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  const std::size_t dollar = text.find(kDollar);
  if (dollar == std::string::npos) return 0;
  return gridora::ParseAbsoluteColumnRow(text, dollar, row, column);
}
