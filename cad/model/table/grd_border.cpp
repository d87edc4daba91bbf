/*
 * Derives the DGN line style name, style number and weight of an Excel border, and archives the
 * border. Only the Excel colour, line style and weight are written. Loading reads those three back
 * and then calls UpdateDgnStyle, so the derived fields are rebuilt from whatever setup is current
 * at load time. IsEqual compares the derived name and weight, not the Excel line style.
 */
#include "cad/model/table/grd_border.h"

#include <cstddef>
#include <iterator>

#include "cad/model/options/setup_fallback.h"
#include "platform/archive/archive.h"
#include "platform/core/textconv.h"

namespace {

// One row of the style table: the Excel style it matches, the DGN name and number that style
// gives, and whether the number is left alone.
struct DgnLineStyle {
  std::int32_t excelStyle;
  const char* name;
  std::int32_t number;
  bool keepsNumber;  // a double border keeps the number it had
};

// UpdateDgnStyle takes the first row whose Excel style matches; `names` is built from these rows,
// so the same index reaches a row and its name.
constexpr DgnLineStyle kLineStyles[] = {
    {xlContinuous, "CONTINUOUS", 0, false}, {xlDashDot, "DASHDOT", 4, false},
    {xlDashDotDot, "DIVIDE", 6, false},     {xlDouble, kDoubleBorderStyle, 0, true},
    {xlDot, "DOT", 1, false},               {xlDash, "DASHED", 3, false},
};

// Depends on which setup is current at the call, so the same Excel weight can give another DGN
// weight under another setup.
std::int32_t DgnWeightOf(std::int32_t excelWeight) {
  const GridoraSetup& setup = CurrentSetupOrReset();
  switch (excelWeight) {
    case xlThin: return setup.borderThinWeight;
    case xlMedium: return setup.borderMediumWeight;
    case xlThick: return setup.borderThickWeight;
    default: return 0;  // hairline and anything unknown
  }
}

}  // namespace

void CGrdBorder::UpdateDgnStyle() {
  // Every border of every cell takes one of these.
  static const auto names = StaticNamesOf(kLineStyles);
  dgnWeight = DgnWeightOf(weight);
  for (std::size_t i = 0; i < std::size(kLineStyles); ++i) {
    const DgnLineStyle& style = kLineStyles[i];
    if (style.excelStyle != lineStyle) continue;
    dgnStyleName = names[i];
    // For example, xlDashDot sets number 4, while xlDouble sets the name but leaves dgnStyleNumber
    // as it was.
    if (!style.keepsNumber) dgnStyleNumber = static_cast<std::int8_t>(style.number);
    return;
  }
  // Other Excel styles (none, slanted dash-dot ...) leave the derived style as it was.
}

void CGrdBorder::Store(CArchive& ar) const {
  ar << static_cast<LONG>(color) << static_cast<LONG>(lineStyle) << static_cast<LONG>(weight);
}

void CGrdBorder::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LONG loadedColor = 0, loadedStyle = 0, loadedWeight = 0;
  ar >> loadedColor >> loadedStyle >> loadedWeight;
  color = loadedColor;
  lineStyle = loadedStyle;
  weight = loadedWeight;
  // The DGN fields are not in the archive, so they are derived here from the values just read.
  UpdateDgnStyle();
}

// Unlike operator==, this ignores lineStyle, dgnStyleNumber and priority.
bool CGrdBorder::IsEqual(const CGrdBorder& other) const {
  return color == other.color && plat::EqualsNoCase(dgnStyleName, other.dgnStyleName) &&
         dgnWeight == other.dgnWeight && weight == other.weight;
}
