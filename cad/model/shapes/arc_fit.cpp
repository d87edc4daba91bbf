// Fitting an arc's ellipse to the arc's box. A point at angle a lies at
// (cx + rx cos a, cy - ry sin a) in Excel coordinates (top down); which parts
// of the ellipse the box holds depends on the quadrants of the two ends.
#include <algorithm>
#include <cmath>

#include "cad/model/shapes/arc_shape.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/util/uti_func.h"

namespace {

// Radii and centre of the fitted ellipse; the default zero ellipse is what a failed quadrant
// leaves.
struct Ellipse {
  double rx = 0, ry = 0, cx = 0, cy = 0;
};

// One arc's box and end angles, with the absolute cosines and sines of the ends computed once;
// each quadrant case fixes the signs itself, so its formulas use only magnitudes.
struct ArcBox {
  double l, t, w, h;
  double s, e;             // the end angles, degrees
  double cS, sS, cE, sE;   // absolute cosines and sines of the ends
  double mc, ms;           // the larger of each pair
};

// The ellipse inscribed in the box; the same-quadrant cases fall back to it when the end does not
// come after the start.
Ellipse WholeBox(const ArcBox& b) { return {b.w / 2, b.h / 2, b.l + b.w / 2, b.t + b.h / 2}; }

// The ellipse of radii rx and ry about (cx, cy).
Ellipse Placed(double rx, double ry, double cx, double cy) { return {rx, ry, cx, cy}; }

Ellipse FitStartingInFirstOrSecond(int qs, int qe, const ArcBox& b) {
  const double sr = DegreesToRadians(b.s), er = DegreesToRadians(b.e);
  double rx = 0, ry = 0;
  // The two quadrants form a two-digit key, start first: a start in 1 and an end in 3 give 13.
  switch (qs * 10 + qe) {
    case 11:
      if (!CUtiFunc::IsGreater(b.e, b.s)) return WholeBox(b);
      // With both ends in the first quadrant the centre is the box's bottom-left corner, so the
      // start reaches the right edge (rx cos s = w) and the end reaches the top edge (ry sin e =
      // h).
      return Placed(std::fabs(b.w / std::cos(sr)), std::fabs(b.h / std::sin(er)), b.l, b.t + b.h);
    case 12:
      rx = b.w / (b.cE + b.cS);
      return Placed(rx, b.h, b.l + b.cE * rx, b.t + b.h);
    case 13:
      // Example with start 0, end 225 and a 100 by 100 box: rx = 100 / 2 = 50 and ry = 100 / 1.707
      // ≈ 58.6, with the centre at (l + 50, t + 58.6); 0 then lies on the right edge, 90 on the
      // top edge and 225 at t + 58.6 + 41.4 = t + 100.
      rx = b.w / (b.cS + 1), ry = b.h / (b.sE + 1);
      return Placed(rx, ry, b.l + rx, b.t + ry);
    case 14:
      rx = b.w / (b.mc + 1), ry = b.h / 2;
      return Placed(rx, ry, b.l + rx, b.t + ry);
    case 21:
      rx = b.w / 2, ry = b.h / (b.ms + 1);
      return Placed(rx, ry, b.l + rx, b.t + b.ms * ry);
    case 22:
      if (!CUtiFunc::IsGreaterOrEqual(b.e, b.s)) return WholeBox(b);
      rx = std::fabs(b.w / std::cos(er)), ry = std::fabs(b.h / std::sin(sr));
      return Placed(rx, ry, b.l + b.cE * rx, b.t + b.sS * ry);
    case 23:
      rx = b.w, ry = b.h / (b.sE + b.sS);
      return Placed(rx, ry, b.l + rx, b.t + b.sS * ry);
    case 24:
      rx = b.w / (b.cE + 1), ry = b.h / (b.sS + 1);
      return Placed(rx, ry, b.l + rx, b.t + b.sS * ry);
    default:
      return {};
  }
}

// The same scheme for starts below the horizontal axis; in cases 33 and 44 the centre sits at the
// box's top-right and top-left corner.
Ellipse FitStartingInThirdOrFourth(int qs, int qe, const ArcBox& b) {
  double rx = 0, ry = 0;
  switch (qs * 10 + qe) {
    case 31:
      rx = b.w / (b.cS + 1), ry = b.h / (b.sE + 1);
      return Placed(rx, ry, b.l + b.cS * rx, b.t + b.sE * ry);
    case 32:
      rx = b.w / (b.mc + 1), ry = b.h / 2;
      return Placed(rx, ry, b.l + b.mc * rx, b.t + ry);
    case 33:
      if (!CUtiFunc::IsGreater(b.e, b.s)) return WholeBox(b);
      return Placed(b.w / b.cS, b.h / b.sE, b.l + b.w, b.t);
    case 34:
      rx = b.w / (b.cE + b.cS);
      return Placed(rx, b.h, b.l + b.cS * rx, b.t);
    case 41:
      ry = b.h / (b.sE + b.sS);
      return Placed(b.w, ry, b.l, b.t + b.sE * ry);
    case 42:
      rx = b.w / (b.cE + 1), ry = b.h / (b.sS + 1);
      return Placed(rx, ry, b.l + b.cE * rx, b.t + ry);
    case 43:
      rx = b.w / 2, ry = b.h / (b.ms + 1);
      return Placed(rx, ry, b.l + rx, b.t + ry);
    case 44:
      if (!CUtiFunc::IsGreater(b.e, b.s)) return WholeBox(b);
      return Placed(b.w / b.cE, b.h / b.sS, b.l, b.t);
    default:
      return {};
  }
}

ArcBox MakeArcBox(double l, double t, double w, double h, double s, double e) {
  ArcBox b{l, t, w, h, s, e, 0, 0, 0, 0, 0, 0};
  b.cS = std::fabs(std::cos(DegreesToRadians(s)));
  b.sS = std::fabs(std::sin(DegreesToRadians(s)));
  b.cE = std::fabs(std::cos(DegreesToRadians(e)));
  b.sE = std::fabs(std::sin(DegreesToRadians(e)));
  b.mc = std::max(b.cS, b.cE);
  b.ms = std::max(b.sS, b.sE);
  return b;
}

}  // namespace

void CArcShape::FitEllipseToBox(double& left, double& top, double& width, double& height,
                                double& start, double& end) {
  const int qs = GetQuadrant(start);
  const int qe = GetQuadrant(end);
  Ellipse fitted;
  // With a failed quadrant the fit is skipped, and the zero ellipse leaves an empty box at the
  // origin.
  if (qs != -1 && qe != -1) {
    const ArcBox box = MakeArcBox(left, top, width, height, start, end);
    fitted = qs <= 2 ? FitStartingInFirstOrSecond(qs, qe, box)
                     : FitStartingInThirdOrFourth(qs, qe, box);
  }
  width = 2 * fitted.rx;
  height = 2 * fitted.ry;
  left = fitted.cx - fitted.rx;
  top = fitted.cy - fitted.ry;
  // The angles are converted only after the fit, because their parametric form depends on the
  // fitted radii.
  start = ParametricAngle(start, fitted.rx, fitted.ry);
  end = ParametricAngle(end, fitted.rx, fitted.ry);
}
