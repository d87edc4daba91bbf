// The outline points of a polygon AutoShape, from its box and its two Office
// adjustment values.
#include <algorithm>
#include <cmath>

#include "cad/model/util/model_helpers.h"
#include "cad/model/shapes/polygon_shape.h"
#include "cad/model/shapes/shape_output.h"
#include "cad/model/util/uti_func.h"

namespace {

using shape_output::Offset;


// The box in DGN coordinates: left, right, top edge y, bottom edge y.
struct Box {
  // w and h are the box size, s is the shorter side, against which the adjustment values are
  // scaled, and c is the centre.
  double l, r, y0, y1, w, h, s;
  DPoint3d c;
};

// Example: left 2, top 3, width 10 and height 4 give r 12, y0 -3, y1 -7, s 4 and centre (7, -5).
Box MakeBox(double left, double top, double width, double height) {
  return {left,  left + width, -top, -top - height, width, height, std::min(width, height),
          {left + width / 2, -top - height / 2, 0}};
}

DPoint3d At(double x, double y) { return {x, y, 0}; }

// Each corner turned about the centre by theta (radians).
std::vector<DPoint3d> Rectangle(const Box& b, double theta) {
  std::vector<DPoint3d> points;
  // Each corner is placed again at its own distance from the centre and at its angle plus theta,
  // so rotating keeps the box's size.
  for (const DPoint3d& corner : {At(b.l, b.y0), At(b.r, b.y0), At(b.r, b.y1), At(b.l, b.y1)})
    points.push_back(Offset(b.c, CUtiFunc::DirectionAngle(b.c, corner) + theta,
                            CUtiFunc::Distance3d(b.c, corner)));
  // The first point is repeated to close the outline, which gives five points.
  points.push_back(points.front());
  return points;
}

std::vector<DPoint3d> RoundedRectangle(const Box& b, double a1) {
  // Only the size of the adjustment counts; with s 4 and a1 0.25 the corner radius is 1. The
  // result is nine points, two per side in the order top, right, bottom, left, then the first
  // again. OutputRoundedRectangle relies on that count and order.
  const double r = b.s * std::fabs(a1);
  return {At(b.l + r, b.y0), At(b.r - r, b.y0), At(b.r, b.y0 - r), At(b.r, b.y1 + r),
          At(b.r - r, b.y1), At(b.l + r, b.y1), At(b.l, b.y1 + r), At(b.l, b.y0 - r),
          At(b.l + r, b.y0)};
}

std::vector<DPoint3d> Octagon(const Box& b, double a1) {
  // The corner cut c is a1 times the shorter side; the vertical sides run from c below the top
  // down to y0 - (h - c), which is c above the bottom.
  const double c = a1 * b.s;
  return {At(b.l + c, b.y0),         At(b.r - c, b.y0), At(b.r, b.y0 - c),
          At(b.r, b.y0 - (b.h - c)), At(b.r - c, b.y1), At(b.l + c, b.y1),
          At(b.l, b.y0 - (b.h - c)), At(b.l, b.y0 - c), At(b.l + c, b.y0)};
}

std::vector<DPoint3d> Hexagon(const Box& b, double a1) {
  const double c = a1 * b.s;
  const double middle = b.y0 - b.h / 2;
  return {At(b.l, middle),   At(b.l + c, b.y0), At(b.r - c, b.y0), At(b.r, middle),
          At(b.r - c, b.y1), At(b.l + c, b.y1), At(b.l, middle)};
}

std::vector<DPoint3d> IsoscelesTriangle(const Box& b, double a1) {
  // a1 places the apex along the top edge as a fraction of the width, so 0.5 centres it; this
  // builder gives four points, the fewest of any.
  const DPoint3d apex = At(b.l + b.w * a1, b.y0);
  return {apex, At(b.r, b.y1), At(b.l, b.y1), apex};
}

// Tip direction, length along it, breadth across it, and the three distances
// of one block arrow.
struct ArrowFrame {
  double t, length, breadth;
  double e, j, k;
};

ArrowFrame BlockArrowFrame(std::int32_t type, const Box& b, double theta, double a1, double a2,
                           bool newer) {
  // Right and left arrows run along the width, up and down along the height; the tip direction
  // gets a half or quarter turn added for the three that do not point right.
  const bool across = type == kShapeRightArrow || type == kShapeLeftArrow;
  ArrowFrame f{theta, across ? b.w : b.h, across ? b.h : b.w, 0, 0, 0};
  if (type == kShapeLeftArrow) f.t = theta + gridora::kPi;
  if (type == kShapeUpArrow) f.t = theta + gridora::kHalfPi;
  if (type == kShapeDownArrow) f.t = theta - gridora::kHalfPi;
  // Right and down put the head's length in a1; left and up measure from the
  // other end.
  const bool headFirst = type == kShapeRightArrow || type == kShapeDownArrow;
  // In every branch e + k is half the breadth, so the head's outer corners lie on the box edge;
  // for example, breadth 4 with old-style a2 0.25 gives e 1 and k 1.
  const double x = f.breadth, a = f.length;
  if (!newer) {
    f.e = x * (0.5 - a2);
    f.j = headFirst ? a * a1 : a * (1 - a1);
    f.k = x * a2;
  } else {
    // Newer style: a1 is the shaft's share of the breadth, and a2 times the shorter side is the
    // head length, so j is the length left over for the shaft.
    f.e = headFirst ? x * a1 / 2 : x * (1 - a1) / 2;
    f.j = a - a2 * b.s;
    f.k = headFirst ? x * (1 - a1) / 2 : x * a1 / 2;
  }
  return f;
}

std::vector<DPoint3d> BlockArrow(const ArrowFrame& f, const Box& b) {
  // u is a quarter turn left of the tip direction; the p points go to one side of the axis and the
  // q points mirror them on the other.
  const double u = f.t + gridora::kHalfPi;
  const DPoint3d back = Offset(b.c, f.t + gridora::kPi, f.length / 2);
  const DPoint3d tip = Offset(b.c, f.t, f.length / 2);
  const DPoint3d p1 = Offset(back, u, f.e);
  const DPoint3d p2 = Offset(p1, f.t, f.j);
  const DPoint3d p3 = Offset(p2, u, f.k);
  const DPoint3d q1 = Offset(back, u + gridora::kPi, f.e);
  const DPoint3d q2 = Offset(q1, f.t, f.j);
  const DPoint3d q3 = Offset(q2, u + gridora::kPi, f.k);
  // e is the shaft's half-breadth, j the shaft length and k the head's flare past the shaft; the
  // eight points go round the tip and close on p1.
  return {p1, p2, p3, tip, q3, q2, q1, p1};
}

}  // namespace

void CPolygonShape::BuildOutline(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                                 double rotationDegrees, double adjustment1, double adjustment2) {
  const Box box = MakeBox(boxLeft, boxTop, boxWidth, boxHeight);
  const double theta = DegreesToRadians(rotationDegrees);
  switch (autoShapeType) {
    case kShapeRectangle:
      points = Rectangle(box, theta);
      break;
    case kShapeRoundedRectangle:
      // Only the rounded rectangle keeps a centre and a rotation: its points are built unturned,
      // and its elements are rotated when they are output.
      points = RoundedRectangle(box, adjustment1);
      centre = box.c;
      this->rotation = rotationDegrees;
      break;
    case kShapeOctagon:
      points = Octagon(box, adjustment1);
      break;
    case kShapeHexagon:
      points = Hexagon(box, adjustment1);
      break;
    case kShapeIsoscelesTriangle:
      points = IsoscelesTriangle(box, adjustment1);
      break;
    case kShapeRightArrow:
    case kShapeLeftArrow:
    case kShapeUpArrow:
    case kShapeDownArrow:
      points = BlockArrow(BlockArrowFrame(autoShapeType, box, theta, adjustment1, adjustment2,
                                          excelVersion >= kExcelVersion12),
                          box);
      break;
    default:
      // Any other type gets no points, which OutputToDgn reports as 0.
      points.clear();
      break;
  }
}
