/*
 * Turns Excel's fill pattern into a hatch name, angle and spacing, taken from a table, and sets
 * the fill colour from an Excel colour index. Only the colour and colour index are archived. The
 * hatch fields and pattern colour are left as they were on load.
 */
#include "cad/model/table/grd_interior.h"

#include <cstddef>
#include <iterator>

#include "platform/archive/archive.h"

namespace {

// pi/2, pi/4 and 7pi/4 as the pattern table has always written them.
constexpr double kAngleVertical = 1.5707963267949;
constexpr double kAngleUp = 0.78539816339745;
constexpr double kAngleDown = 5.49778714378215;

// One row of the pattern table: the Excel pattern, the hatch name that draws it, its angle in
// radians and its spacing.
struct PatternHatch {
  std::int32_t pattern;
  const char* name;
  double angle;
  double spacing;
};

// Searched in order, first match wins; for example, xlPatternGray50 gives DOTS at angle 0 with
// spacing 3.
constexpr PatternHatch kPatternHatches[] = {
    {xlPatternVertical, kHatchPlast, kAngleVertical, 4},
    {xlPatternUp, kHatchPlast, kAngleUp, 4},
    {xlPatternHorizontal, kHatchPlast, 0, 4},
    {xlPatternGray75, kHatchDots, 0, 2},
    {xlPatternGray50, kHatchDots, 0, 3},
    {xlPatternGray25, kHatchDots, 0, 4},
    {xlPatternDown, kHatchPlast, kAngleDown, 4},
    {xlPatternChecker, kHatchNet, kAngleUp, 3},
    {xlPatternSemiGray75, kHatchDots, 0, 2},
    {xlPatternLightHorizontal, kHatchLine, 0, 3},
    {xlPatternLightVertical, kHatchLine, kAngleVertical, 3},
    {xlPatternLightDown, kHatchLine, kAngleDown, 3},
    {xlPatternLightUp, kHatchLine, kAngleUp, 3},
    {xlPatternGrid, kHatchNet, 0, 4},
    {xlPatternCrissCross, kHatchNet, kAngleUp, 3},
    {xlPatternGray16, kHatchDots, 0, 5},
    {xlPatternGray8, kHatchDots, 0, 8},
};

// None and automatic carry no colour of their own.
bool IsRealColorIndex(std::int32_t colorIndex) {
  return colorIndex != xlColorIndexNone && colorIndex != xlColorIndexAutomatic;
}

}  // namespace

// For example, SetColor(xlColorIndexNone, rgb) records the index but keeps the previous colour.
void CGrdInterior::SetColor(std::int32_t index, std::int32_t rgb) {
  colorIndex = index;
  if (IsRealColorIndex(index)) color = rgb;
}

// The pattern colour changes only when the pattern matches a row.
void CGrdInterior::SetHatchPattern(std::int32_t pattern, std::int32_t patternRgb) {
  static const auto names = StaticNamesOf(kPatternHatches);
  for (std::size_t i = 0; i < std::size(kPatternHatches); ++i) {
    const PatternHatch& hatch = kPatternHatches[i];
    if (hatch.pattern != pattern) continue;
    hatchName = names[i];
    hatchAngle = hatch.angle;
    hatchSpacing = hatch.spacing;
    patternColor = patternRgb;
    return;
  }
  // An unmatched pattern empties only the name; angle, spacing and pattern colour keep their last
  // values.
  hatchName.clear();
}

void CGrdInterior::Store(CArchive& ar) const {
  ar << static_cast<LONG>(color) << static_cast<LONG>(colorIndex);
}

void CGrdInterior::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  LONG loadedColor = 0, loadedIndex = 0;
  ar >> loadedColor >> loadedIndex;
  colorIndex = loadedIndex;
  // A colour index of none zeroes the colour whatever colour was archived.
  color = loadedIndex == xlColorIndexNone ? 0 : loadedColor;
}
