/*
 * Implements the search and the sort of CStringArrayEx over its vector base, comparing with the
 * platform's case-blind helpers.
 */
#include "cad/model/util/string_array.h"

#include <utility>

#include "platform/core/textconv.h"

namespace {

bool Matches(const std::string& element, std::string_view text, bool noCase) {
  return noCase ? plat::EqualsNoCase(element, text) : element == text;
}

}  // namespace

int CStringArrayEx::Find(std::string_view text, bool noCase) const {
  if (empty()) return -1;
  int j = 0;
  int i = static_cast<int>(size()) - 1;
  // j and i meet in the middle, so each element is tested once, except the middle one of an odd
  // count, which is tested twice. When several elements match, the first reached in the order 0,
  // last, 1, ... wins.
  for (; j <= i; ++j, --i) {
    if (Matches((*this)[j], text, noCase)) return j;
    if (Matches((*this)[i], text, noCase)) return i;
  }
  return -1;
}

// A bubble sort on lowered copies. It swaps neighbours only when the first is strictly greater, so
// equal elements keep their order, and it repeats passes until one makes no swap.
void CStringArrayEx::Sort() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t k = 1; k < size(); ++k) {
      if (plat::ToLowerAscii((*this)[k - 1]) > plat::ToLowerAscii((*this)[k])) {
        std::swap((*this)[k - 1], (*this)[k]);
        swapped = true;
      }
    }
  }
}
