#pragma once
// The font of a cell, with the character runs of a text formatted unevenly.
#include <cstdint>
#include <string>

#include "cad/model/runs/char_multi_font.h"
#include "cad/model/table/font_name.h"

class CArchive;

inline constexpr char kDefaultCellFontName[] = "Arial";
inline constexpr double kDefaultCellFontSize = 10000.0;
// A negative width is not set.
inline constexpr double kFontWidthNotSet = -1.0;

class CGrdFont {
 public:
  // Bold, italic, underline, size, width, colour, name; the runs are not archived.
  void Serialize(CArchive& ar);

  bool operator==(const CGrdFont&) const = default;

  // Members ordered so that no padding lies between them.
  FontName name;
  // Excel point size times the setup's font scale factor.
  double size = kDefaultCellFontSize;
  double width = kFontWidthNotSet;
  CCharMultiFont runs;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t color = 0;
};
