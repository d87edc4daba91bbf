#pragma once
// The font of a cell (the runs of a text formatted unevenly are the cell's own).
#include <cstdint>
#include <string>

#include "cad/model/table/font_name.h"

class CArchive;

inline constexpr char kDefaultCellFontName[] = "Arial";
inline constexpr double kDefaultCellFontSize = 10000.0;
// A negative width is not set.
inline constexpr double kFontWidthNotSet = -1.0;

class CGrdFont {
 public:
  // Bold, italic, underline, size, width, colour, name.
  void Serialize(CArchive& ar);
  // The storing half of Serialize.
  void Store(CArchive& ar) const;

  bool operator==(const CGrdFont&) const = default;

  // Members ordered so that no padding lies between them.
  FontName name;
  // Excel point size times the setup's font scale factor.
  double size = kDefaultCellFontSize;
  double width = kFontWidthNotSet;
  std::int32_t bold = 0;
  std::int32_t italic = 0;
  std::int32_t underline = 0;
  std::int32_t color = 0;
};
