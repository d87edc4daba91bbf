#pragma once
// The font of a cell, with the character runs of a text formatted unevenly.
#include <cstdint>
#include <string>

#include "cad/model/runs/char_multi_font.h"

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

  std::string name = kDefaultCellFontName;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  // Excel point size times the setup's font scale factor.
  double size = kDefaultCellFontSize;
  double width = kFontWidthNotSet;
  std::int32_t color = 0;
  CCharMultiFont runs;
};
