/*
 * Reads the user's numbers with std::from_chars, which ignores the locale and must use up the
 * whole text; ParseNumber also turns down infinities and NaN.
 */
#include "host/number_text.h"

#include <charconv>
#include <cmath>

namespace gridora::host {

bool ParseNumber(std::string_view text, double& value) {
  // from_chars takes no leading '+', so one is dropped first unless a '-' follows it: "+5" reads
  // as 5, while "+-5" keeps its '+' and fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

bool ParseInteger(std::string_view text, int& value) {
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Text out of int's range fails here as well, and `value` is left as it was.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace gridora::host
