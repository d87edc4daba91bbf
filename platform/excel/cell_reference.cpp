/*
 * Parses A1 references into 1-based row and column numbers and formats them back. ParseParts does
 * all the character work for one cell. ParseCellRef and ParseRangeRef write their output only when
 * the parse succeeds. ParseRangeList splits on spaces and leaves the caller's vector untouched
 * unless every piece parsed. ColumnName turns a column number into base-26 letters that have no
 * zero digit.
 */
#include "platform/excel/cell_reference.h"

#include <algorithm>

namespace plat::xl {
namespace {

using detail::IsDigit;
using detail::kLetters;
using detail::kMaxColumnLetters;
using detail::kMaxRowDigits;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Letters then digits, each optionally after "$". Counts beyond Excel's grid
// are out of range; more letters or digits than any grid reference has are
// out of range too, so they cannot overflow.
RefStatus ParseParts(std::string_view text, CellRef& cell) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '$') ++i;
  std::uint64_t column = 0;
  std::size_t letters = 0;
  for (; i < text.size() && (IsUpper(text[i]) || IsLower(text[i])); ++i, ++letters) {
    // Extra letters are still consumed but stop being accumulated, so the count alone marks them
    // out of range and the sum stays far from overflow. The | 0x20 folds 'A' and 'a' to the same
    // value 1, so "ab" gives 1*26+2 = 28.
    if (letters < kMaxColumnLetters + 1)
      column = column * kLetters + static_cast<std::uint64_t>((text[i] | 0x20) - 'a' + 1);
  }
  if (i < text.size() && text[i] == '$') ++i;
  std::uint64_t row = 0;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    if (digits < kMaxRowDigits + 1) row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  // A missing letter or digit part, trailing text, or row 0 is malformed rather than out of range:
  // "B" alone, "B2x" and "B0" are all Malformed.
  if (letters == 0 || digits == 0 || i != text.size() || row == 0) return RefStatus::Malformed;
  // "XFE1" gives 24*676 + 6*26 + 5 = 16385, one past XFD's 16384, so it is OutOfRange rather than
  // Malformed.
  if (letters > kMaxColumnLetters || digits > kMaxRowDigits || column > kMaxColumns || row > kMaxRows)
    return RefStatus::OutOfRange;
  cell = CellRef{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)};
  return RefStatus::Ok;
}

}  // namespace

RefStatus ParseCellRef(std::string_view text, CellRef& cell) {
  CellRef parsed;
  const RefStatus status = ParseParts(text, parsed);
  if (status == RefStatus::Ok) cell = parsed;
  return status;
}

RefStatus ParseRangeRef(std::string_view text, CellRange& range) {
  const std::size_t colon = text.find(':');
  CellRef a, b;
  RefStatus status = ParseParts(text.substr(0, colon), a);
  if (status != RefStatus::Ok) return status;
  // Without a colon the one cell is both corners, so "B2" becomes the range B2:B2.
  b = a;
  if (colon != std::string_view::npos) {
    status = ParseParts(text.substr(colon + 1), b);
    if (status != RefStatus::Ok) return status;
  }
  // Corners are normalised per axis, so "C1:A3" becomes A1:C3.
  range.first = CellRef{std::min(a.row, b.row), std::min(a.column, b.column)};
  range.last = CellRef{std::max(a.row, b.row), std::max(a.column, b.column)};
  return RefStatus::Ok;
}

RefStatus ParseRangeList(std::string_view text, std::vector<CellRange>& ranges) {
  std::vector<CellRange> parsed;
  RefStatus worst = RefStatus::Ok;
  std::size_t start = 0;
  // The <= lets a final piece that ends at the text's end be read. Setting start to end + 1 past
  // the size then stops the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // Repeated, leading or trailing spaces give empty pieces, which are skipped rather than
    // counted as malformed.
    if (end > start) {
      CellRange range;
      const RefStatus status = ParseRangeRef(text.substr(start, end - start), range);
      // Once OutOfRange is seen it is kept. A later Malformed piece does not replace it, so
      // OutOfRange ranks as the worse status.
      if (status == RefStatus::Ok) parsed.push_back(range);
      else if (worst != RefStatus::OutOfRange) worst = status;
    }
    start = end + 1;
  }
  // Empty or all-space text has no pieces and counts as malformed, not as an empty list.
  if (parsed.empty() && worst == RefStatus::Ok) worst = RefStatus::Malformed;
  if (worst == RefStatus::Ok) ranges = std::move(parsed);
  return worst;
}

std::string ColumnName(std::uint32_t column) {
  std::string name;
  // Subtracting 1 before each division makes the letters run 1..26 with no zero. Column 27 gives
  // 'A' (26 % 26), then (27-1)/26 = 1 gives another 'A', for "AA". Column 0 gives an empty name.
  for (; column > 0; column = (column - 1) / kLetters)
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % kLetters));
  return name;
}

std::string FormatCellRef(CellRef cell) { return ColumnName(cell.column) + std::to_string(cell.row); }

std::string FormatRangeRef(const CellRange& range) {
  if (range.first == range.last) return FormatCellRef(range.first);
  return FormatCellRef(range.first) + ":" + FormatCellRef(range.last);
}

}  // namespace plat::xl
