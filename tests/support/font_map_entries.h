#pragma once
// Builds a font map entry in one line, for the font map tests' fixtures.
#include "cad/model/fontmap/excel_font_map.h"

namespace gridora::testing {

inline ExcelFontMap MakeFontMapEntry(const char* font, const char* style, const char* msFont,
                                     int number, int kind) {
  ExcelFontMap entry;
  entry.excelFont = font;
  entry.style = style;
  entry.SetMsFont(msFont, number, kind);
  return entry;
}

}  // namespace gridora::testing
