/*
 * Writes a polygon AutoShape's outline points as DGN elements into a cell's descriptor. The
 * constructor sets the Excel version and shape type before BuildOutline, because the builder reads
 * both. OutputToDgn then picks one of two writers. A rounded rectangle with its nine points
 * becomes lines and arcs rotated about the stored centre; any other outline becomes a filled shape
 * and an outline shape made from the points as they are.
 */
#include "cad/model/shapes/polygon_shape.h"

#include "cad/output/writer_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/shapes/shape_output.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/geometry.h"

namespace {

constexpr std::size_t kRoundedRectanglePoints = 9;
constexpr std::size_t kMinOutlinePoints = 4;
constexpr std::int32_t kPolygonWhiteRgb = 0xFFFFFF;

DPoint3d PlanePoint(double x, double y) { return {x, y, 0}; }

}  // namespace

CPolygonShape::CPolygonShape(std::int32_t version, double boxLeft, double boxTop, double boxWidth,
                             double boxHeight, double rotationDegrees, double adjustment1,
                             double adjustment2, std::int32_t shapeType) {
  this->excelVersion = version;
  this->autoShapeType = shapeType;
  BuildOutline(boxLeft, boxTop, boxWidth, boxHeight, rotationDegrees, adjustment1, adjustment2);
}

int CPolygonShape::OutputToDgn(MSElementDescr* descriptor) {
  if (!shape_output::Imports(kImportAutoShapes)) return 1;
  // Every builder makes at least four points, so fewer means the type had no builder.
  if (points.size() < kMinOutlinePoints) return 0;
  if (autoShapeType == kShapeRoundedRectangle && points.size() == kRoundedRectanglePoints)
    return OutputRoundedRectangle(descriptor);
  return OutputOutline(descriptor);
}

// Four sides and four quarter arcs, whatever the fill and line flags say.
int CPolygonShape::OutputRoundedRectangle(MSElementDescr* descriptor) const {
  const UInt32 color = shape_output::ColorOf(lineColor);
  const UInt32 weight = shape_output::WeightOf(lineWeight);
  const auto& p = points;
  // Each arc runs from the side it starts at about the corner's centre to
  // the end of the previous side.
  const DPoint3d arcs[4][3] = {{p[2], PlanePoint(p[1].x, p[2].y), p[1]},
                               {p[4], PlanePoint(p[4].x, p[3].y), p[3]},
                               {p[6], PlanePoint(p[5].x, p[6].y), p[5]},
                               {p[8], PlanePoint(p[8].x, p[7].y), p[7]}};
  int result = 1;
  auto write = [&](MSElement& element, bool made) {
    if (!made) {  // a corner of radius 0 has no arc; its sides are still drawn
      result = 0;
      return;
    }
    shape_output::Dress(element, color, &weight, nullptr);
    // The points were built unrotated, so each element is turned about the box centre here.
    RotateElement(&element, centre, rotation);
    if (!shape_output::Append(descriptor, element)) result = 0;
  };
  for (int side = 0; side < 4; ++side) {
    MSElement line, arc;
    // Points 2k and 2k+1 are the ends of side k, in the order top, right, bottom, left.
    const DPoint3d ends[2] = {p[2 * side], p[2 * side + 1]};
    write(line, mdlLine_create(&line, nullptr, ends) == SUCCESS);
    write(arc, mdlArc_createByCenter(&arc, nullptr, arcs[side], nullptr, 0.0, DataPointView) ==
                   SUCCESS);
  }
  return result;
}

int CPolygonShape::OutputOutline(MSElementDescr* descriptor) const {
  const UInt32 weight = shape_output::WeightOf(lineWeight);
  const int count = static_cast<int>(points.size());
  int result = 1;
  if (CUtiFunc::IsEqual(fillTransparency, 0.0) && fillVisible != 0 &&
      (fillColor & kPolygonWhiteRgb) != kPolygonWhiteRgb) {
    MSElement fill;
    // A failed create returns 0 at once, even when an earlier element was already appended.
    if (mdlShape_create(&fill, nullptr, points.data(), count, FILL_SOLID) != SUCCESS) return 0;
    // The fill gets the line weight as well, which the oval's fill does not.
    shape_output::Dress(fill, shape_output::ColorOf(fillColor), &weight, nullptr);
    if (!shape_output::Append(descriptor, fill)) result = 0;
  }
  if (lineVisible != 0) {
    MSElement outline;
    if (mdlShape_create(&outline, nullptr, points.data(), count, FILL_NONE) != SUCCESS) return 0;
    shape_output::Dress(outline, shape_output::ColorOf(lineColor), &weight, nullptr);
    if (!shape_output::Append(descriptor, outline)) result = 0;
  }
  return result;
}
