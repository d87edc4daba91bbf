#include "common/cell_address.h"

#include <algorithm>
#include <climits>
#include <string>

#include "common/column_letters.h"

namespace {

constexpr long long kDecimal = 10;
constexpr long long kBeyondInt = static_cast<long long>(INT_MAX) + 1;

// What isspace takes for a blank in the C locale.
bool IsCBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

}  // namespace

namespace gridora {

std::string AbsoluteCellAddress(int row, int column) {
  const std::string letters = ColumnName(column);
  if (row <= 0 || letters.empty()) return {};
  std::string address(1, kDollar);
  address += letters;
  address += kDollar;
  address += std::to_string(row);
  return address;
}

int LeadingInteger(std::string_view text, std::size_t from) {
  if (from >= text.size()) return 0;
  // Read in place as strtol reads (blanks of the C locale, a sign, decimal
  // digits): every cell address of a table goes through here.
  std::size_t at = from;
  while (at < text.size() && IsCBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Beyond int's range the value is held at its ends anyway.
    if (magnitude <= kBeyondInt) magnitude = magnitude * kDecimal + (text[at] - '0');
  }
  return static_cast<int>(std::clamp<long long>(negative ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

int ParseAbsoluteColumnRow(std::string_view text, std::size_t dollar, int& row, int& column) {
  if (dollar >= text.size() || text[dollar] != kDollar) return 0;
  const std::size_t first = dollar + 1;
  std::size_t end = first;
  // One letter more than a column has is enough to know the form is wrong.
  while (end < text.size() && end - first <= kMaxColumnLetters && IsAsciiLetter(text[end])) ++end;
  if (end >= text.size() || text[end] != kDollar) return 0;
  const int letters = ColumnNumber(text.substr(first, end - first));
  if (letters == 0) return 0;
  column = letters;
  row = LeadingInteger(text, end + 1);
  return 1;
}

int ParseFirstAbsoluteCell(std::string_view text, int& row, int& column) {
  const std::size_t dollar = text.find(kDollar);
  if (dollar == std::string_view::npos) return 0;
  return ParseAbsoluteColumnRow(text, dollar, row, column);
}

int ParseRangeLastCell(std::string_view text, int& row, int& column) {
  const std::size_t colon = text.find(kRangeSeparator);
  if (colon == std::string_view::npos) return 0;
  return ParseAbsoluteColumnRow(text, colon + 1, row, column);
}

}  // namespace gridora
