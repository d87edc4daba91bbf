#pragma once
// The head of a line or connector. Heads are made, written and dropped while
// their line is written; a table never holds one.
#include <cstdint>

#include "cad/model/shapes/polygon_shape.h"

// Office arrowhead styles, lengths and widths (Line.BeginArrowheadStyle ...).
inline constexpr std::int32_t kHeadNone = 1;
inline constexpr std::int32_t kHeadTriangle = 2;
inline constexpr std::int32_t kHeadOpen = 3;
inline constexpr std::int32_t kHeadStealth = 4;
inline constexpr std::int32_t kHeadDiamond = 5;
inline constexpr std::int32_t kHeadOval = 6;
inline constexpr std::int32_t kHeadShort = 1;    // also narrow
inline constexpr std::int32_t kHeadMedium = 2;
inline constexpr std::int32_t kHeadLong = 3;     // also wide

class CArrowShape : public CPolygonShape {
 public:
  CArrowShape() = default;
  // A head with its tip at `tip` pointing in `direction` (radians), sized by
  // the Office codes and the line weight; rotated with its line by
  // `rotationDegrees` about `pivot` when written.
  CArrowShape(const DPoint3d& tip, double direction, std::int32_t headStyle, std::int32_t widthCode,
              std::int32_t lengthCode, double weight, double rotationDegrees,
              const DPoint3d& pivot);

  // A filled ellipse, two lines (open heads) or a filled shape, in the line's
  // colour.
  int OutputToDgn(MSElementDescr* descriptor) override;

  // Where the line meets the head.
  DPoint3d GetBasePoint() const { return basePoint; }

  std::int32_t headKind = kHeadTriangle;
  DPoint3d basePoint;
  DPoint3d rotationCentre;

 private:
  int OutputOval(MSElementDescr* descriptor, UInt32 color, UInt32 weight) const;
  int OutputOpen(MSElementDescr* descriptor, UInt32 color, UInt32 weight) const;
  int OutputFilled(MSElementDescr* descriptor, UInt32 color, UInt32 weight) const;
  int Write(MSElementDescr* descriptor, MSElement& element, UInt32 color, UInt32 weight) const;
};
