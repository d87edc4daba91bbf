/*
 * Converts between UTF-8 and UTF-16 by decoding each input into code points and re-encoding them,
 * with U+FFFD for every malformed sequence or unpaired surrogate. Also finds cut points that never
 * split a sequence, and compares or lowers ASCII letters only.
 */
#include "platform/core/textconv.h"

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[pos]; advances pos past it. Overlong forms,
// surrogates and values above U+10FFFF decode to U+FFFD consuming one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t value = 0;
  if (lead < 0x80) { ++pos; return lead; }
  // Leads 0x80 to 0xC1 (stray continuations and overlong two-byte leads) and 0xF5 to 0xFF fall to
  // the final branch.
  if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; value = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; value = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; value = lead & 0x07; }
  else { ++pos; return kReplacement; }
  // A sequence cut off by the end of the text: lead 0xE2 as the last-but-one byte needs two more
  // bytes but has one.
  if (pos + extra >= text.size()) { ++pos; return kReplacement; }
  for (int i = 1; i <= extra; ++i) {
    const auto cont = static_cast<unsigned char>(text[pos + i]);
    // Only the lead is consumed, so the byte that broke the sequence is decoded afresh as a
    // possible lead.
    if ((cont & 0xC0) != 0x80) { ++pos; return kReplacement; }
    value = (value << 6) | (cont & 0x3F);
  }
  // Two-byte overlongs were already ruled out by the lead range; lead 0xF4 can still reach
  // 0x110000 and is caught by the range check.
  const bool overlong = (extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) { ++pos; return kReplacement; }
  pos += extra + 1;
  return value;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Each UTF-8 byte yields at most one UTF-16 unit, so this reserve is never too small.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = DecodeUtf8(text, pos);
    // U+1F600 leaves 0xF600 after subtracting 0x10000, giving high unit 0xD83D and low unit
    // 0xDE00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  // With maxBytes 4 over "ab" followed by a three-byte sequence, text[4] and text[3] are
  // continuations, so the cut steps back to 2 and yields "ab".
  std::size_t cut = maxBytes;
  // Step back over continuation bytes to the lead of the sequence that straddles the cut.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

std::size_t Utf16PrefixLength(std::u16string_view text, std::size_t maxUnits) {
  if (text.size() <= maxUnits) return text.size();
  // The high half is dropped only when its low half lies past the cut; a lone high surrogate at
  // the cut stays.
  if (maxUnits > 0 && IsHighSurrogate(text[maxUnits - 1]) && IsLowSurrogate(text[maxUnits]))
    return maxUnits - 1;
  return maxUnits;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // most names compared are spelt alike: one memcmp, no walk
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ToLower(a[i]) != ToLower(b[i])) return false;
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ToLower(c);
  return out;
}

}  // namespace plat
