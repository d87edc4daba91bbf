#pragma once
// DrawingML colours of shapes resolved to what the object model reports: a
// scheme colour through the book's theme, system and preset colours by
// name, then the modifiers in stored order.
#include <cstdint>
#include <optional>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

struct ResolvedColor {
  std::uint32_t rgb = 0;  // 0xRRGGBB
  double alpha = 1.0;     // 0 transparent .. 1 opaque
  friend bool operator==(const ResolvedColor&, const ResolvedColor&) = default;
};

// Nothing for a colour not given (or "phClr" without a placeholder). Scheme
// names: tx1/dk1, bg1/lt1, tx2/dk2, bg2/lt2, accent1-6, hlink, folHlink;
// "phClr" is `placeholder` (the style reference's colour). Modifiers:
// lumMod and lumOff on the luminance (together, as Office applies them),
// shade (towards black) and tint (towards white) on each channel, alpha;
// others are passed over.
PLATFORM_API std::optional<ResolvedColor> ResolveDrawingColor(const DrawingColor& color, const Theme& theme,
                                                              const DrawingColor* placeholder = nullptr);

}  // namespace plat::xl
