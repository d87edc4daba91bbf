#pragma once
// A text made of `times` copies of `part`, for formulas and markup at a limit.
#include <cstddef>
#include <string>

namespace gridora::testing {

inline std::string Repeated(const std::string& part, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += part;
  return out;
}

}  // namespace gridora::testing
