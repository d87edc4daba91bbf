/*
 * Reads and writes the 256-entry colour table of the model that ModelOf resolves from the given
 * reference. Whole-table calls copy all 256 entries in one step.
 */
#include "platform/cad/colors.h"

#include <algorithm>

#include "platform/cad/design_model.h"

namespace {
constexpr UInt32 kColorCount = 256;
}  // namespace

int mdlColor_elementColorToRGB(RGBColorDef* rgb, UInt32 elementColor, DgnModelRefP model) {
  // Indices 256 and above, COLOR_BYLEVEL among them, are refused before the table is read, so *rgb
  // keeps its old value.
  if (!rgb || elementColor >= kColorCount) return ERROR;
  *rgb = plat::cad::detail::ModelOf(model).colors[elementColor];
  return SUCCESS;
}

int mdlColor_getColorTable(RGBColorDef table[256], DgnModelRefP model) {
  if (!table) return ERROR;
  const RGBColorDef* colors = plat::cad::detail::ModelOf(model).colors;
  std::copy(colors, colors + kColorCount, table);
  return SUCCESS;
}

int mdlColor_setColorTable(const RGBColorDef table[256], DgnModelRefP model) {
  if (!table) return ERROR;
  std::copy(table, table + kColorCount, plat::cad::detail::ModelOf(model).colors);
  return SUCCESS;
}
