/*
 * Text helpers for the run parsers that work on views. One split template serves both the narrow
 * and the UTF-16 overloads, and every piece or trimmed result is a view into the caller's text, so
 * that text must outlive it. The integer reader bounds its running sum, so no input can overflow
 * it.
 */
#include "cad/model/runs/run_text.h"

#include <limits>

namespace gridora::runs {

namespace {

// Begin runs up to size() inclusive, so the piece after the last separator is still taken. Empty
// pieces are dropped: "a::b" with ':' gives "a" and "b", and an empty text gives none.
template <typename Char>
std::vector<std::basic_string_view<Char>> Split(std::basic_string_view<Char> text, Char separator) {
  std::vector<std::basic_string_view<Char>> pieces;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find(separator, begin);
    if (end == std::basic_string_view<Char>::npos) end = text.size();
    if (end > begin) pieces.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return pieces;
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::vector<std::string_view> SplitSkippingEmpty(std::string_view text, char separator) {
  return Split(text, separator);
}

std::vector<std::u16string_view> SplitSkippingEmpty(std::u16string_view text, char16_t separator) {
  return Split(text, separator);
}

std::int32_t ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate towards the sign's end of the range and stop there.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // The sum stops at 2^31, so the 64-bit value never overflows. "-3000000000" stops after its
    // tenth digit at 3000000000, is set to 2^31 and returns the lowest int32; the same digits
    // without the sign return 2^31 - 1.
    if (magnitude >= kLimit) {
      magnitude = kLimit;
      break;
    }
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

std::u16string_view UpToTerminator(std::u16string_view text) {
  const std::size_t zero = text.find(u'\0');
  return zero == std::u16string_view::npos ? text : text.substr(0, zero);
}

}  // namespace gridora::runs
