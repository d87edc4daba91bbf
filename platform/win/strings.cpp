#include "platform/win/strings.h"

namespace {

WCHAR FoldAscii(WCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c - u'A' + u'a') : c; }

}  // namespace

int lstrcmpiW(const WCHAR* first, const WCHAR* second) {
  if (!first || !second) return (first ? 1 : 0) - (second ? 1 : 0);
  for (;; ++first, ++second) {
    const WCHAR a = FoldAscii(*first);
    const WCHAR b = FoldAscii(*second);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}
