#pragma once
// A straight line shape with optional arrowheads at either end.
#include <cstdint>

#include "cad/model/shapes/arrow_shape.h"
#include "cad/model/shapes/grd_shape.h"

class CLineShape : public CGrdShape {
 public:
  CLineShape() = default;
  // The line across the box, from its top-left to its bottom-right corner
  // unless flipped.
  CLineShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
             double rotationDegrees, std::int32_t verticalFlip, std::int32_t horizontalFlip);

  // Heads first (also for an invisible line), then the line between them,
  // rotated about its midpoint.
  int OutputToDgn(MSElementDescr* descriptor) override;

  std::int32_t beginHeadStyle = kHeadNone;
  std::int32_t endHeadStyle = kHeadNone;
  std::int32_t beginHeadLength = kHeadMedium;
  std::int32_t beginHeadWidth = kHeadMedium;
  std::int32_t endHeadLength = kHeadMedium;
  std::int32_t endHeadWidth = kHeadMedium;
  DPoint3d startPoint;
  DPoint3d endPoint;

 protected:
  // Writes the begin head at `start` pointing away from `beginFrom`, and the
  // end head at `end` pointing away from `endFrom`; moves start and end to the
  // heads' base points. 0 when a head could not be written.
  int OutputHeads(MSElementDescr* descriptor, const DPoint3d& beginFrom, DPoint3d& start,
                  const DPoint3d& endFrom, DPoint3d& end, const DPoint3d& centre) const;
  // The line's colour, weight and style on the AutoShape level, rotated.
  void DressLine(MSElement& element, const DPoint3d& centre) const;
};
