#pragma once
// The DGN colour index nearest to an RGB colour (red in the low byte).
#include <array>
#include <cstddef>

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

// While one lives, NearestColorIndex(rgb) reads the active model's colour
// table once and remembers the index of each colour it was asked for: a
// table write asks for a colour per text, fill and line, and changes no
// colour table. Scopes nest; each is used on the thread that made it.
class NearestColorCache {
 public:
  NearestColorCache();
  ~NearestColorCache();
  NearestColorCache(const NearestColorCache&) = delete;
  NearestColorCache& operator=(const NearestColorCache&) = delete;

  int IndexOf(DWORD rgb);

 private:
  struct Entry {
    DWORD rgb = 0;
    int index = -1;  // -1: free
  };
  static constexpr std::size_t kEntries = 1024;

  NearestColorCache* outer_;
  bool tableRead_ = false;
  gridora::ColorTable table_{};
  std::array<Entry, kEntries> entries_{};
};
