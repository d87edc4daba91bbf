#pragma once
// An oval (ellipse) shape, also an arc shape whose two angles are equal.
#include <cstdint>

#include "cad/model/shapes/grd_shape.h"

class COvalShape : public CGrdShape {
 public:
  COvalShape() = default;
  // The ellipse filling the box, turned by `rotationDegrees`; the base's rotation
  // stays 0.
  COvalShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
             double rotationDegrees);

  // A filled ellipse unless the fill is transparent, hidden or white, then the
  // outline when the line is visible. 0 when a radius is 0.
  int OutputToDgn(MSElementDescr* descriptor) override;

  DPoint3d centre;
  double xRadius = 0, yRadius = 0;
  RotMatrix rotationMatrix;
  std::int32_t fillColor = 0;
  std::int32_t fillVisible = 1;
};
