#pragma once
// The fill of a cell: colour, Excel colour index and the hatch that stands for
// Excel's fill pattern.
#include <cstdint>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/static_name.h"

class CArchive;

// Hatch names the writer draws.
inline constexpr char kHatchNet[] = "NET";
inline constexpr char kHatchDots[] = "DOTS";
inline constexpr char kHatchLine[] = "LINE";
inline constexpr char kHatchPlast[] = "PLAST";

inline constexpr double kDefaultHatchSpacing = 1.0;
inline constexpr double kDefaultHatchAngle = 10.0;

class CGrdInterior {
 public:
  // Stores the index; the colour changes only for a real colour index.
  void SetColor(std::int32_t colorIndex, std::int32_t rgb);
  // The hatch of an Excel pattern; solid, none, automatic and unknown
  // patterns empty the hatch name and keep angle, spacing and pattern colour.
  void SetHatchPattern(std::int32_t pattern, std::int32_t patternRgb);

  // Colour, colour index; a loaded colour index of none zeroes the colour.
  void Serialize(CArchive& ar);
  // The storing half of Serialize.
  void Store(CArchive& ar) const;

  bool operator==(const CGrdInterior&) const = default;

  // Ordered without padding.
  double hatchSpacing = kDefaultHatchSpacing;
  double hatchAngle = kDefaultHatchAngle;  // radians
  std::int32_t color = 0;
  std::int32_t patternColor = 0;
  std::int32_t colorIndex = xlColorIndexNone;
  // One of the hatch names above; empty: no hatch.
  StaticName hatchName;
};
