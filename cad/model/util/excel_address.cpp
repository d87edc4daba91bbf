#include "cad/model/util/excel_address.h"

#include <climits>
#include <cstdlib>

#include "common/column_letters.h"
#include "platform/cad/message_box.h"

namespace {

constexpr char kDollar = '$';
constexpr char kRangeSeparator = ':';

bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// atoi of the text from `from` on, without reading past the text and with
// out-of-range values held at the ends of int.
int IntegerFrom(std::string_view text, std::size_t from) {
  if (from >= text.size()) return 0;
  const std::string digits(text.substr(from));
  const long value = std::strtol(digits.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The leading "$" and a digit: a whole-row reference such as "$5".
bool ReadRowReference(std::string_view text, std::size_t dollar, int& row) {
  if (dollar + 1 >= text.size() || !IsDigit(text[dollar + 1])) return false;
  row = IntegerFrom(text, dollar + 1);
  return true;
}

int ParseFromDollar(std::string_view text, std::size_t dollar, int& row, int& column) {
  if (gridora::ParseAbsoluteColumnRow(text, dollar, row, column)) return 1;
  ReadRowReference(text, dollar, row);  // sets the row, still not a cell
  return 0;
}

}  // namespace

namespace gridora {

int ParseAbsoluteColumnRow(std::string_view text, std::size_t dollar, int& row, int& column) {
  if (dollar >= text.size() || text[dollar] != kDollar) return 0;
  const std::size_t first = dollar + 1;
  std::size_t end = first;
  // One letter more than a column has is enough to know the form is wrong.
  while (end < text.size() && end - first <= kMaxColumnLetters && IsLetter(text[end])) ++end;
  if (end >= text.size() || text[end] != kDollar) return 0;
  const int letters = ColumnNumber(text.substr(first, end - first));
  if (letters == 0) return 0;
  column = letters;
  row = IntegerFrom(text, end + 1);
  return 1;
}

}  // namespace gridora

std::string ExcelUtils::GetCellAddress(int row, int column) {
  if (row <= 0 || column <= 0) {
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric,
                             "The row index and column index should be a positive number.",
                             MSGBOX_ICON_CRITICAL);
    return {};
  }
  const std::string letters = gridora::ColumnName(column);
  if (letters.empty()) return {};
  std::string address(1, kDollar);
  address += letters;
  address += kDollar;
  address += std::to_string(row);
  return address;
}

int ExcelUtils::ParseRangeStartCell(const std::string& text, int& row, int& column) {
  const std::size_t dollar = text.find(kDollar);
  if (dollar == std::string::npos) return 0;
  return ParseFromDollar(text, dollar, row, column);
}

int ExcelUtils::ParseRangeEndCell(const std::string& text, int& row, int& column) {
  const std::size_t colon = text.find(kRangeSeparator);
  if (colon == std::string::npos || colon + 1 >= text.size() || text[colon + 1] != kDollar) return 0;
  return ParseFromDollar(text, colon + 1, row, column);
}

int ExcelUtils::ParseCellAddress(std::string text, int& row, int& column) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  const std::size_t dollar = text.find(kDollar);
  if (dollar == std::string::npos) return 0;
  return gridora::ParseAbsoluteColumnRow(text, dollar, row, column);
}
