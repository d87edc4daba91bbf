/*
 * Implements the tolerance comparisons, swaps, text splitting and range-cell parsing that both
 * CUtiFunc classes inherit. Each one is a static function with no shared state.
 */
#include "common/shared_uti_func.h"

#include <cmath>
#include <utility>

#include "common/cell_address.h"

namespace gridora {

// With a tolerance of 1e-6, IsEqual(1.0, 1.0000005) is 1, and IsGreater(1.0000005, 1.0) is 0
// because the gap is not above the tolerance.
int SharedUtiFunc::IsEqual(double a, double b) { return std::fabs(a - b) < kTolerance ? 1 : 0; }
int SharedUtiFunc::IsGreater(double a, double b) { return a - b > kTolerance ? 1 : 0; }
int SharedUtiFunc::IsGreaterOrEqual(double a, double b) { return a - b > -kTolerance ? 1 : 0; }
int SharedUtiFunc::IsLess(double a, double b) { return b - a > kTolerance ? 1 : 0; }
int SharedUtiFunc::IsLessOrEqual(double a, double b) { return b - a > -kTolerance ? 1 : 0; }
void SharedUtiFunc::SwapDouble(double& a, double& b) { std::swap(a, b); }
void SharedUtiFunc::SwapInt(int& a, int& b) { std::swap(a, b); }

int SharedUtiFunc::SplitString(const std::string& text, const std::string& separator,
                               std::vector<std::string>& parts) {
  parts.clear();
  if (separator.empty() || text.find(separator) == std::string::npos) {
    parts.push_back(text);
    return 0;
  }
  std::string rest = text;
  for (std::size_t at = rest.find(separator); at != std::string::npos; at = rest.find(separator)) {
    parts.push_back(rest.substr(0, at));
    // Erases only one character past the match, so with separator "::" the text "a::b" gives "a"
    // and ":b". A leading separator gives an empty first part.
    rest.erase(0, at + 1);
  }
  if (!rest.empty()) parts.push_back(rest);
  return 1;
}

int SharedUtiFunc::ParseRangeFirstCell(const std::string& text, int& row, int& column) {
  // Text without the range separator is refused before any cell is parsed.
  if (text.find(kRangeSeparator) == std::string::npos) return 0;
  return ParseFirstAbsoluteCell(text, row, column);
}

}  // namespace gridora
