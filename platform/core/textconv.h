#pragma once
// Text conversions. The machine's ANSI code page is UTF-8, so "narrow" text is
// UTF-8 and "wide" text is UTF-16 (char16_t). Invalid input never fails: each
// bad sequence becomes U+FFFD, as the real converters do without strict flags.
#include <string>
#include <string_view>

#include "platform/core/export.h"

namespace plat {

PLATFORM_API std::u16string Utf8ToUtf16(std::string_view text);
PLATFORM_API std::string Utf16ToUtf8(std::u16string_view text);

// Length of the longest prefix of `text` of at most `maxBytes` bytes that ends
// on a whole UTF-8 sequence (for cutting text to a fixed-width field).
PLATFORM_API std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

// Same for UTF-16 units: never ends between the halves of a surrogate pair.
PLATFORM_API std::size_t Utf16PrefixLength(std::u16string_view text, std::size_t maxUnits);

// Case-insensitive comparison of ASCII letters (names, paths and keys of the
// system compare this way; other characters compare exactly).
PLATFORM_API bool EqualsNoCase(std::string_view a, std::string_view b);
PLATFORM_API std::string ToLowerAscii(std::string_view text);
// One UTF-16 unit with an ASCII capital letter lowered.
inline char16_t FoldAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

}  // namespace plat
