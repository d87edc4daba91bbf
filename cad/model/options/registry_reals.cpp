#include "cad/model/options/registry_reals.h"

#include <charconv>

namespace {

// "%g": six significant digits.
constexpr int kRealPrecision = 6;
constexpr std::size_t kRealBufferSize = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string FormatRegistryReal(double value) {
  char buffer[kRealBufferSize];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, kRealPrecision);
  return std::string(buffer, result.ptr);
}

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
