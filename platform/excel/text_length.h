#pragma once
// The length limits of the spreadsheet (formulas, texts, number format codes)
// count UTF-16 units, as Excel does; texts here are UTF-8. Private to the
// platform.
#include <cstddef>
#include <string_view>

namespace plat::xl {

// Whether `utf8` is longer than `limit` UTF-16 units: a byte that starts a
// character is one unit, one of a four-byte character two. Only a text of
// between `limit` and four times `limit` bytes is counted.
inline bool LongerThanUnits(std::string_view utf8, std::size_t limit) {
  constexpr std::size_t kMaxBytesPerUnit = 4;
  if (utf8.size() <= limit) return false;
  if (utf8.size() / kMaxBytesPerUnit > limit) return true;
  std::size_t units = 0;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units > limit;
}

}  // namespace plat::xl
