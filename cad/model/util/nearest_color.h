#pragma once
// The DGN colour index nearest to an RGB colour (red in the low byte).
#include <array>

#include "platform/core/wintypes.h"

namespace gridora {

inline constexpr int kColorTableSize = 256;
using ColorTable = std::array<DWORD, kColorTableSize>;  // RGB, red in the low byte

// 0 for black, 255 for white; a grey looks only at grey entries and a colour
// only at the others; on equal distances the lower index wins; 0 when no
// entry qualifies.
int NearestColorIndex(DWORD rgb, const ColorTable& table);

}  // namespace gridora

// The nearest index in the active model's colour table.
int NearestColorIndex(DWORD rgb);
