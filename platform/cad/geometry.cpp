/*
 * Builds line, line string, shape, ellipse and arc elements and reads their geometry back. Each
 * creator checks its pointers and numbers first, then builds the element in a local MSElement
 * through NewElement, which sets the type before the creation symbology. It moves the element into
 * *out only on success, so *out is untouched whenever ERROR is returned. mdlArc_createByCenter
 * turns three points into angles and axes and hands them to mdlArc_create, so it shares that
 * function's checks and sweep limit. The extractors check the element type and fill only the
 * outputs that are not null.
 */
#include "platform/cad/geometry.h"

#include <cmath>

#include "platform/cad/design_model.h"

namespace {

using plat::cad::detail::ApplyCreationSymbology;

constexpr double kTwoPi = 2 * M_PI;

// Exact comparison with no tolerance: a last point that differs from the first by any amount
// counts as open.
bool SamePoint(const DPoint3d& a, const DPoint3d& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Finite(const DPoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool AllFinite(const DPoint3d* points, int count) {
  for (int i = 0; i < count; ++i)
    if (!Finite(points[i])) return false;
  return true;
}

MSElement NewElement(int type, const MSElement* templ) {
  MSElement el;
  el.type = type;
  ApplyCreationSymbology(el, templ);
  return el;
}

// The fill colour copies the element's colour as set by the symbology step, so this must run after
// NewElement; any mode but FILL_SOLID clears the fill and sets fillColor to 0.
int Filled(MSElement& el, int fillMode) {
  el.filled = fillMode == FILL_SOLID;
  el.fillColor = el.filled ? el.color : 0;
  return SUCCESS;
}

// Zero, negative, infinite and NaN semi-axes all fail, since NaN > 0 is false.
bool ValidAxes(double a, double b) {
  return std::isfinite(a) && std::isfinite(b) && a > 0 && b > 0;
}

}  // namespace

int mdlLine_create(MSElement* out, const MSElement* templ, const DPoint3d points[2]) {
  if (!out || !points || !AllFinite(points, 2)) return ERROR;
  MSElement el = NewElement(LINE_ELM, templ);
  el.points.assign(points, points + 2);
  *out = std::move(el);
  return SUCCESS;
}

int mdlLineString_create(MSElement* out, const MSElement* templ, const DPoint3d* points,
                         int count) {
  if (!out || !points || count < 2 || count > MAX_VERTICES || !AllFinite(points, count))
    return ERROR;
  MSElement el = NewElement(LINE_STRING_ELM, templ);
  el.points.assign(points, points + count);
  *out = std::move(el);
  return SUCCESS;
}

int mdlShape_create(MSElement* out, const MSElement* templ, const DPoint3d* points, int count,
                    int fillMode) {
  if (!out || !points || count < 3 || count > MAX_VERTICES || !AllFinite(points, count))
    return ERROR;
  MSElement el = NewElement(SHAPE_ELM, templ);
  el.points.assign(points, points + count);
  // Four corners of a square become five points, the last equal to the first. An open outline of
  // exactly MAX_VERTICES points fails because closing it would pass the limit.
  if (!SamePoint(el.points.front(), el.points.back())) {
    if (count == MAX_VERTICES) return ERROR;
    el.points.push_back(el.points.front());
  }
  Filled(el, fillMode);
  *out = std::move(el);
  return SUCCESS;
}

int mdlEllipse_create(MSElement* out, const MSElement* templ, const DPoint3d* center,
                      double primaryAxis, double secondaryAxis, const RotMatrix* rotation,
                      int fillMode) {
  if (!out || !center || !Finite(*center) || !ValidAxes(primaryAxis, secondaryAxis)) return ERROR;
  MSElement el = NewElement(ELLIPSE_ELM, templ);
  el.origin = *center;
  if (rotation) el.rotation = *rotation;
  el.primaryAxis = primaryAxis;
  el.secondaryAxis = secondaryAxis;
  el.sweepAngle = kTwoPi;
  Filled(el, fillMode);
  *out = std::move(el);
  return SUCCESS;
}

int mdlArc_create(MSElement* out, const MSElement* templ, const DPoint3d* center,
                  double primaryAxis, double secondaryAxis, const RotMatrix* rotation,
                  double startAngle, double sweepAngle) {
  if (!out || !center || !Finite(*center) || !ValidAxes(primaryAxis, secondaryAxis) ||
      !std::isfinite(startAngle) || !std::isfinite(sweepAngle) || sweepAngle == 0)
    return ERROR;
  MSElement el = NewElement(ARC_ELM, templ);
  el.origin = *center;
  if (rotation) el.rotation = *rotation;
  el.primaryAxis = primaryAxis;
  el.secondaryAxis = secondaryAxis;
  el.startAngle = startAngle;
  // A negative (clockwise) sweep is kept, but either direction is clamped to one turn: 7 becomes
  // 2π and -10 becomes -2π.
  el.sweepAngle = std::max(-kTwoPi, std::min(kTwoPi, sweepAngle));
  *out = std::move(el);
  return SUCCESS;
}

int mdlArc_createByCenter(MSElement* out, const MSElement* templ, const DPoint3d points[3],
                          const RotMatrix* rotation, double axisRatio, int) {
  if (!out || !points || !AllFinite(points, 3)) return ERROR;
  const RotMatrix plane = rotation ? *rotation : RotMatrix{};
  using plat::cad::detail::RotateInverse;
  const DPoint3d c = points[1];
  // Both vectors are taken from the centre and expressed in the arc's plane, so only their x and y
  // matter below.
  const DPoint3d s = RotateInverse(plane, {points[0].x - c.x, points[0].y - c.y, points[0].z - c.z});
  const DPoint3d e = RotateInverse(plane, {points[2].x - c.x, points[2].y - c.y, points[2].z - c.z});
  const double radius = std::hypot(s.x, s.y);
  if (!(radius > 0) || std::hypot(e.x, e.y) == 0) return ERROR;
  const double start = std::atan2(s.y, s.x);
  double sweep = std::atan2(e.y, e.x) - start;
  while (sweep <= 0) sweep += kTwoPi;  // counter-clockwise; the same direction: a full circle
  // A ratio that is not positive (NaN included) or is exactly 1 gives a circle; ratio 0.5 with
  // radius 4 gives a secondary semi-axis of 2.
  const double secondary = (axisRatio > 0 && axisRatio != 1) ? radius * axisRatio : radius;
  return mdlArc_create(out, templ, &c, radius, secondary, &plane, start, sweep);
}

int mdlLinear_extract(DPoint3d* points, int* count, const MSElement* element, DgnModelRefP) {
  if (!points || !count || !element) return ERROR;
  const int type = element->type;
  if (type != LINE_ELM && type != LINE_STRING_ELM && type != SHAPE_ELM) return ERROR;
  // Too small a buffer fails with *count and the buffer unchanged; a closed square shape needs a
  // capacity of 5.
  if (*count < int(element->points.size())) return ERROR;
  std::copy(element->points.begin(), element->points.end(), points);
  *count = int(element->points.size());
  return SUCCESS;
}

int mdlEllipse_extract(double* primaryAxis, double* secondaryAxis, RotMatrix* rotation,
                       DPoint3d* center, const MSElement* element) {
  if (!element || element->type != ELLIPSE_ELM) return ERROR;
  if (primaryAxis) *primaryAxis = element->primaryAxis;
  if (secondaryAxis) *secondaryAxis = element->secondaryAxis;
  if (rotation) *rotation = element->rotation;
  if (center) *center = element->origin;
  return SUCCESS;
}

int mdlArc_extract(DPoint3d startEnd[2], double* startAngle, double* sweepAngle,
                   double* primaryAxis, double* secondaryAxis, RotMatrix* rotation,
                   DPoint3d* center, const MSElement* element) {
  if (!element || element->type != ARC_ELM) return ERROR;
  if (startEnd) {
    // Each point is the axis-scaled cosine and sine, rotated by the element's rotation and moved
    // to the origin; primary axis 2 at angle 0 gives the origin plus the rotated vector (2, 0, 0).
    const double angles[2] = {element->startAngle, element->startAngle + element->sweepAngle};
    for (int i = 0; i < 2; ++i) {
      const DPoint3d v = plat::cad::detail::Rotate(
          element->rotation, {element->primaryAxis * std::cos(angles[i]),
                              element->secondaryAxis * std::sin(angles[i]), 0});
      startEnd[i] = {element->origin.x + v.x, element->origin.y + v.y, element->origin.z + v.z};
    }
  }
  if (startAngle) *startAngle = element->startAngle;
  if (sweepAngle) *sweepAngle = element->sweepAngle;
  if (primaryAxis) *primaryAxis = element->primaryAxis;
  if (secondaryAxis) *secondaryAxis = element->secondaryAxis;
  if (rotation) *rotation = element->rotation;
  if (center) *center = element->origin;
  return SUCCESS;
}
