/*
 * Compares wide texts one code unit at a time after plat::FoldAscii, stopping at the first
 * difference or the shared terminator.
 */
#include "platform/win/strings.h"

#include "platform/core/textconv.h"

int lstrcmpiW(const WCHAR* first, const WCHAR* second) {
  if (!first || !second) return (first ? 1 : 0) - (second ? 1 : 0);
  for (;; ++first, ++second) {
    const WCHAR a = plat::FoldAscii(*first);
    const WCHAR b = plat::FoldAscii(*second);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}
