#pragma once
// The drawing scales the Scale page offers: entry i is item i of both scale
// lists. Choosing an entry above 0 makes one drawing unit stand for its
// factor in Excel points; entry 0 is the custom scale.
#include <cstddef>

inline constexpr std::size_t kScaleNameField = 264;  // a name and its zero

struct DrawingScale {
  char name[kScaleNameField];
  double factor;
};

inline constexpr std::size_t kDrawingScaleCount = 32;
// The 32 scales, then an entry with an empty name that ends the table.
extern const DrawingScale DrawingScaleTable[kDrawingScaleCount + 1];
