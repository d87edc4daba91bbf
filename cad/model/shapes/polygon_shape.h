#pragma once
// AutoShapes drawn as outlines: rectangles and text boxes, rounded rectangles,
// octagons, hexagons, isosceles triangles and the four block arrows.
#include <cstdint>
#include <vector>

#include "cad/model/shapes/grd_shape.h"
#include "common/office_shape_kinds.h"

// From this Excel version on, block arrows read their adjustments the newer way.
inline constexpr std::int32_t kExcelVersion12 = 12;

class CPolygonShape : public CGrdShape {
 public:
  CPolygonShape() = default;
  // Keeps the version and type, then builds the outline from the box.
  CPolygonShape(std::int32_t version, double boxLeft, double boxTop, double boxWidth,
                double boxHeight, double rotationDegrees, double adjustment1, double adjustment2,
                std::int32_t shapeType);

  // Rounded rectangles as four lines and four quarter arcs; every other
  // outline as a filled shape and an outline shape. 0 for fewer than 4 points.
  int OutputToDgn(MSElementDescr* descriptor) override;

  DPoint3d centre;
  std::vector<DPoint3d> points;
  std::int32_t fillColor = 0;
  std::int32_t fillVisible = 1;

 protected:
  // The outline points of the shape's AutoShape type; none for another type.
  void BuildOutline(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                    double rotationDegrees, double adjustment1, double adjustment2);

 private:
  int OutputRoundedRectangle(MSElementDescr* descriptor) const;
  int OutputOutline(MSElementDescr* descriptor) const;
};
