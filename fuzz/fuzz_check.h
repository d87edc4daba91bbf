#pragma once
// The stop every fuzz target's own checks use.
#include <cstdlib>

namespace gridora::fuzz {

// Stops the run: libFuzzer keeps the input that got here.
inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace gridora::fuzz
