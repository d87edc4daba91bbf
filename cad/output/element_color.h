#pragma once
// The colour of a border line, diagonal or text by LineClrOpt or TextClrOpt.
#include <cstdint>

#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/nearest_color.h"
#include "platform/cad/elements.h"

namespace gridora::output {

// The DGN colour nearest to the Excel colour, or the options' colour index
// chosen for the element (used only when it is one of the colour table's),
// or by level.
inline UInt32 ElementColor(std::int32_t colorOption, std::int32_t excelColor,
                           std::int32_t optionIndex) {
  if (colorOption == kColorFromExcel)
    return static_cast<UInt32>(::NearestColorIndex(static_cast<DWORD>(excelColor)));
  const bool inTable = optionIndex >= 0 && optionIndex < gridora::kColorTableSize;
  if (colorOption == kColorFromIndexes && inTable) return static_cast<UInt32>(optionIndex);
  return COLOR_BYLEVEL;
}

}  // namespace gridora::output
