/*
 * Holds the import options' defaults, the scale factors derived from them, and the process-wide
 * pointer to the current setup. The constructor runs Reset, so each new setup starts from the same
 * defaults. GetScaleFactor feeds GetFontScaleFactor and ScaleTextMargins, so the results of both
 * depend on the cell and font options and units set beforehand. SetCurrentSetup and
 * GetCurrentSetup only store and return a pointer and own nothing.
 */
#include "cad/model/options/gridora_setup.h"

#include <cmath>

#include "cad/model/util/model_helpers.h"

namespace {

// Only a pointer: the setup it names is owned elsewhere, and the pointer stays null until
// SetCurrentSetup is called.
GridoraSetup* g_currentSetup = nullptr;

bool IsNearZero(double value) { return IsDoubleEqual(value, 0.0); }

// A factor that would make every later geometry infinite, NaN, collapsed or
// mirrored is no usable scale.
bool IsUsableFactor(double factor) { return std::isfinite(factor) && factor > 0.0; }

}  // namespace

GridoraSetup::GridoraSetup() { Reset(); }

void GridoraSetup::Reset() {
  version = kGridoraSetupVersion;
  editedTablePosition = -1;
  scale = {1.0, 1.0, 1.0};
  splitCornerCount = 0;
  firstSplitCorner = {};
  secondSplitCorner = {};
  rotation = RotMatrix{};
  loadedRotationDegree.reset();
  loadedRotationAngle = 0.0;
  cellExcelPoints = 1.0;
  cellDrawingUnits = 1.0;
  cellScaleIndex = 1;
  textWFactor = kDefaultTextWFactor;
  fontExcelPoints = 1.0;
  fontDrawingUnits = 1.0;
  fontScaleIndex = 1;
  cellScaleOpt = kScaledSizes;
  fontScaleOpt = kAutofitSizes;
  borderThinWeight = 0;
  borderMediumWeight = 2;
  borderThickWeight = 4;
  defaultTextWeight = kWeightByLevel;
  boldLineWeight = kWeightByLevel;
  doubleLineGap = 1;
  fontHeightRatio = kDefaultFontHeightRatio;
  leftMargin = kDefaultTextMargin;
  indentStep = kDefaultIndentStep;
  topMargin = kDefaultTextMargin;
  thinColorIndex = mediumColorIndex = thickColorIndex = 0;
  regularColorIndex = boldColorIndex = 0;
  lineClrOpt = textClrOpt = kColorFromExcel;
  useFontOpt = kExcelFontsByName;
  onlyPrintArea = 0;
  borderOnOneLevel = textOnOneLevel = 1;
  splitRowsToColumns = 0;
  importObj = kImportAllObjects;
  for (std::string* name : {&borderLayer, &mediumBorderLevel, &thickBorderLevel, &textLayer,
                            &boldTextLevel, &italicTextLevel, &autoShapeLayer, &patternLevel,
                            &pictureKey, &fontSizes, &columnWidths, &rowHeights})
    name->clear();
  autoShapeLevelId = patternLevelId = borderLevelId = mediumBorderLevelId = 0;
  thickBorderLevelId = textLevelId = boldTextLevelId = italicTextLevelId = 0;
  fontMap.RemoveAll();
}

double GridoraSetup::GetScaleFactor() const {
  // Zero font units force 1.0 whatever the cell option is, even when cells are scaled by their own
  // units.
  if (IsNearZero(fontDrawingUnits) || IsNearZero(fontExcelPoints)) return 1.0;
  double factor = 1.0;
  // With cells autofit and fonts scaled, a ratio of 0.8 and 10 drawing units per 20 points give
  // 1.25 × 0.5 = 0.625. With cells scaled, 2 units per 4 points give 0.5. Any other pairing keeps
  // 1.0.
  if (cellScaleOpt == kAutofitSizes && fontScaleOpt == kScaledSizes)
    factor = (1.0 / fontHeightRatio) * fontDrawingUnits / fontExcelPoints;
  else if (cellScaleOpt == kScaledSizes)
    factor = cellDrawingUnits / cellExcelPoints;
  return IsUsableFactor(factor) ? factor : 1.0;
}

double GridoraSetup::GetFontScaleFactor() const {
  if (fontScaleOpt == kAutofitSizes || IsNearZero(fontDrawingUnits) || IsNearZero(fontExcelPoints))
    return fontHeightRatio;
  if (fontScaleOpt != kScaledSizes) return 1.0;
  // Divides out the table scale: with the 0.625 above, fonts at 10 units per 20 points give 0.5 /
  // 0.625 = 0.8, which is the font height ratio again.
  const double factor = (fontDrawingUnits / fontExcelPoints) / GetScaleFactor();
  // Unusable font units fall back as zero ones do.
  return IsUsableFactor(factor) ? factor : fontHeightRatio;
}

void GridoraSetup::ScaleTextMargins(double factor) {
  // The factor is taken relative to the table scale, so a factor of 1.2 with scale 2 multiplies
  // each margin by 0.6.
  indentStep *= factor / GetScaleFactor();
  leftMargin *= factor / GetScaleFactor();
  topMargin *= factor / GetScaleFactor();
}

void SetCurrentSetup(GridoraSetup* setup) { g_currentSetup = setup; }

GridoraSetup* GetCurrentSetup() { return g_currentSetup; }
