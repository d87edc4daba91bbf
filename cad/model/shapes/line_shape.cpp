/*
 * A line is built once from its box and flips, and written heads first. OutputHeads draws each
 * requested head and pulls that end back to the head's base point. Only then is the line between
 * the moved ends created, dressed and rotated about the midpoint of the full line, the same pivot
 * the heads use.
 */
#include "cad/model/shapes/line_shape.h"

#include "cad/model/options/gridora_setup.h"
#include "cad/model/shapes/shape_output.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/geometry.h"

namespace {

DPoint3d Midpoint(const DPoint3d& a, const DPoint3d& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

}  // namespace

CLineShape::CLineShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                       double rotationDegrees, std::int32_t verticalFlip,
                       std::int32_t horizontalFlip) {
  this->rotation = rotationDegrees;
  const double x1 = boxLeft, x2 = boxLeft + boxWidth;
  const double yTop = -boxTop, yBottom = -boxTop - boxHeight;
  // Example: left 10, top 20, width 30, height 40 and no flips give a line from (10, -20) to (40,
  // -60); a horizontal flip swaps the x values.
  const double startX = horizontalFlip ? x2 : x1, endX = horizontalFlip ? x1 : x2;
  const double startY = verticalFlip ? yBottom : yTop, endY = verticalFlip ? yTop : yBottom;
  startPoint = {startX, startY, 0};
  endPoint = {endX, endY, 0};
}

int CLineShape::OutputToDgn(MSElementDescr* descriptor) {
  if (!shape_output::Imports(kImportAutoShapes)) return 1;
  const DPoint3d centre = Midpoint(startPoint, endPoint);
  DPoint3d ends[2] = {startPoint, endPoint};
  // ends is a copy that the heads may shorten; startPoint and endPoint keep the full ends, from
  // which each head points away.
  int result = OutputHeads(descriptor, endPoint, ends[0], startPoint, ends[1], centre);
  if (lineVisible != 0) {
    MSElement line;
    if (mdlLine_create(&line, nullptr, ends) != SUCCESS) return 0;
    DressLine(line, centre);
    if (!shape_output::Append(descriptor, line)) result = 0;
  }
  return result;
}

int CLineShape::OutputHeads(MSElementDescr* descriptor, const DPoint3d& beginFrom, DPoint3d& start,
                            const DPoint3d& endFrom, DPoint3d& end, const DPoint3d& centre) const {
  int result = 1;
  auto head = [&](DPoint3d& tip, const DPoint3d& away, std::int32_t style, std::int32_t widthCode,
                  std::int32_t lengthCode) {
    if (style == kHeadNone) return;
    CArrowShape arrow(tip, CUtiFunc::DirectionAngle(away, tip), style, widthCode, lengthCode,
                      lineWeight, rotation, centre);
    arrow.lineColor = lineColor;
    if (arrow.OutputToDgn(descriptor) == 0) result = 0;
    // The line now stops at the head's base point: at the tip for open, diamond and oval heads,
    // and set back from it for the rest.
    tip = arrow.GetBasePoint();
  };
  head(start, beginFrom, beginHeadStyle, beginHeadWidth, beginHeadLength);
  head(end, endFrom, endHeadStyle, endHeadWidth, endHeadLength);
  return result;
}

void CLineShape::DressLine(MSElement& element, const DPoint3d& centre) const {
  const UInt32 weight = shape_output::WeightOf(lineWeight);
  // Without a style name the style number is ignored and 0 is passed.
  const Int32 style = lineStyleName.empty() ? 0 : lineStyleNumber;
  shape_output::Dress(element, shape_output::ColorOf(lineColor), &weight, &style);
  RotateElement(&element, centre, rotation);
}
