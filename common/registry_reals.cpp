#include "common/registry_reals.h"

#include <charconv>

namespace {

// "%g": six significant digits; "%f": six decimals.
constexpr int kRealPrecision = 6;
// Room for "%f" of the largest double: 309 digits, a sign, a point and six decimals.
constexpr std::size_t kRealBufferSize = 320;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string FormatReal(double value, std::chars_format format) {
  char buffer[kRealBufferSize];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, kRealPrecision);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string FormatRegistryReal(double value) { return FormatReal(value, std::chars_format::general); }

std::string FormatFixedReal(double value) { return FormatReal(value, std::chars_format::fixed); }

double ParseRegistryReal(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  // strtod accepts one sign; from_chars only the minus.
  if (start + 1 < text.size() && text[start] == '+' && text[start + 1] != '-') ++start;
  double value = 0.0;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // Unreadable or out of range: 0, which the scale rules treat as unusable.
  if (result.ec != std::errc()) return 0.0;
  return value;
}
