/*
 * A connector builds on the line shape. Straight connectors are written as a plain line; the
 * others become a four-point path from the start through two knees to the end. The heads are aimed
 * from the knees, so they point along the first and last segments.
 */
#include "cad/model/shapes/connector_shape.h"

#include "cad/model/options/gridora_setup.h"
#include "cad/model/shapes/shape_output.h"
#include "platform/cad/geometry.h"

CConnectorShape::CConnectorShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                                 double rotationDegrees, std::int32_t verticalFlip,
                                 std::int32_t horizontalFlip, std::int32_t kind, double adjustment)
    : CLineShape(boxLeft, boxTop, boxWidth, boxHeight, rotationDegrees, verticalFlip,
                 horizontalFlip),
      connectorKind(kind),
      elbowAdjustment(adjustment) {
  this->left = boxLeft;
  this->top = -boxTop;
  this->width = boxWidth;
  this->height = boxHeight;
}

// Example: a start x of 10, a width of 40 and an adjustment of 0.5 put both knees at x 30.
void CConnectorShape::ElbowKnees(DPoint3d& first, DPoint3d& second) const {
  // A horizontally flipped connector keeps the adjustment as received.
  const double x = startPoint.x + elbowAdjustment * width;
  first = {x, startPoint.y, startPoint.z};
  second = {x, endPoint.y, startPoint.z};
}

int CConnectorShape::OutputToDgn(MSElementDescr* descriptor) {
  if (connectorKind == kConnectorStraight) return CLineShape::OutputToDgn(descriptor);
  if (!shape_output::Imports(kImportAutoShapes)) return 1;
  const DPoint3d centre = {(startPoint.x + endPoint.x) / 2, (startPoint.y + endPoint.y) / 2,
                           (startPoint.z + endPoint.z) / 2};
  DPoint3d path[4] = {startPoint, {}, {}, endPoint};
  ElbowKnees(path[1], path[2]);
  // The heads are written first and move path[0] and path[3] to their base points, so the path
  // ends where the heads begin; they are written even when the line is hidden.
  int result = OutputHeads(descriptor, path[1], path[0], path[2], path[3], centre);
  if (lineVisible != 0) {
    MSElement line;
    if (mdlLineString_create(&line, nullptr, path, 4) != SUCCESS) return 0;
    DressLine(line, centre);
    if (!shape_output::Append(descriptor, line)) result = 0;
  }
  return result;
}
