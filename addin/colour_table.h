#pragma once
// The indexed colours the option pages offer before the CAD library's own
// colours arrive: ColourIndexTable holds DGN colour indexes 1 to 255 (index i
// at position i - 1), each a colour and a name.
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/core/wintypes.h"

using COLORREF = DWORD;  // red + 256 * green + 65536 * blue, top byte 0

struct ColourItem {
  ColourItem() = default;
  ColourItem(COLORREF colourValue, std::string nameText) : colour(colourValue), name(std::move(nameText)) {}

  COLORREF colour = 0;
  std::string name;
};

inline constexpr std::size_t kColourIndexCount = 255;

// Built when the library is loaded; nothing changes it afterwards.
extern const std::array<ColourItem, kColourIndexCount> ColourIndexTable;
