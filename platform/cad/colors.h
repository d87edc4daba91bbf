#pragma once
// The active model's colour table: 256 entries, index to RGB.
//
// Default table: 0 white, 1 blue, 2 green, 3 red, 4 yellow, 5 magenta,
// 6 orange, 7 cyan, 8 dark grey (64), 9 light grey (192); 10-225 the 6 x 6 x 6
// colour cube (each channel 0, 51, ..., 255; red slowest, blue fastest);
// 226-254 a grey ramp (8 x (i - 225) for i in 226..254); 255 black.
#include "platform/cad/elements.h"
#include "platform/core/wintypes.h"

struct RGBColorDef {
  BYTE red = 0, green = 0, blue = 0;
  bool operator==(const RGBColorDef&) const = default;
};

// The RGB of an element colour index 0-255 in the model's table. ERROR for
// other values (COLOR_BYLEVEL included); *rgb untouched then.
PLATFORM_API int mdlColor_elementColorToRGB(RGBColorDef* rgb, UInt32 elementColor,
                                            DgnModelRefP model);
PLATFORM_API int mdlColor_getColorTable(RGBColorDef table[256], DgnModelRefP model);
PLATFORM_API int mdlColor_setColorTable(const RGBColorDef table[256], DgnModelRefP model);
