#include "cad/model/shapes/arc_shape.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/shapes/shape_output.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/geometry.h"
#include "platform/cad/output.h"

namespace {

constexpr double kHalfTurn = 180.0;
constexpr double kQuarterTurn = 90.0;
constexpr double kFullTurn = 360.0;
// Beyond two turns an angle is reduced in one step instead of turn by turn.
constexpr double kReduceAbove = 2 * kFullTurn;

void ShowQuadrantFailure(double degrees) {
  const char* format = "Failed to round the angle: %f.";
  const int length = std::snprintf(nullptr, 0, format, degrees);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, degrees);
  mdlOutput_message(text.c_str());
}

// Mirrors an angle about the vertical axis (0 counts as the negative side).
double MirrorHorizontally(double degrees) {
  return (degrees > 0 ? kHalfTurn : -kHalfTurn) - degrees;
}

}  // namespace

CArcShape::CArcShape(double boxLeft, double boxTop, double boxWidth, double boxHeight,
                     double /*rotationDegrees*/, double startDegrees, double endDegrees,
                     std::int32_t verticalFlip, std::int32_t horizontalFlip) {
  double s = startDegrees, e = endDegrees;
  if (CUtiFunc::IsGreater(s, e)) CUtiFunc::SwapDouble(s, e);
  if (verticalFlip != 0) {
    s = -s;
    e = -e;
    CUtiFunc::SwapDouble(s, e);
  }
  if (horizontalFlip != 0) {
    s = MirrorHorizontally(s);
    e = MirrorHorizontally(e);
    CUtiFunc::SwapDouble(s, e);
  }
  FitEllipseToBox(boxLeft, boxTop, boxWidth, boxHeight, s, e);
  this->startAngle = s;
  this->endAngle = e;
  centre = {boxLeft + boxWidth / 2, -boxTop - boxHeight / 2, 0};
  xRadius = boxWidth / 2;
  yRadius = boxHeight / 2;
}

int CArcShape::GetQuadrant(double degrees) {
  if (std::isfinite(degrees)) {
    double a = std::fabs(degrees) >= kReduceAbove ? std::fmod(degrees, kFullTurn) : degrees;
    while (CUtiFunc::IsGreaterOrEqual(a, kHalfTurn)) a -= kFullTurn;
    while (CUtiFunc::IsLess(a, -kHalfTurn)) a += kFullTurn;
    if (CUtiFunc::IsGreaterOrEqual(a, 0) && CUtiFunc::IsLess(a, kQuarterTurn)) return 1;
    if (CUtiFunc::IsGreaterOrEqual(a, kQuarterTurn) && CUtiFunc::IsLess(a, kHalfTurn)) return 2;
    if (CUtiFunc::IsGreaterOrEqual(a, -kHalfTurn) && CUtiFunc::IsLess(a, -kQuarterTurn)) return 3;
    if (CUtiFunc::IsGreaterOrEqual(a, -kQuarterTurn) && CUtiFunc::IsLess(a, 0)) return 4;
  }
  ShowQuadrantFailure(degrees);
  return -1;
}

double CArcShape::ParametricAngle(double degrees, double xRadius, double yRadius) {
  const double x = DegreesToRadians(degrees);
  // The quotient sin * ry / (cos * rx) divides by zero at a quarter turn or
  // on a flat ellipse; the two-argument form does not. Folded into the
  // one-argument form's half turn, then moved to the angle's side.
  double v = std::atan2(std::sin(x) * yRadius, std::cos(x) * xRadius);
  // Folded by the pi that bounds atan2, the nearest double, not the
  // library's kPi: a quarter turn from atan2 must not count as beyond one.
  if (v > std::numbers::pi / 2) v -= std::numbers::pi;
  if (v < -std::numbers::pi / 2) v += std::numbers::pi;
  if (CUtiFunc::IsLess(degrees, -kQuarterTurn)) return v - gridora::kPi;
  if (CUtiFunc::IsGreater(degrees, kQuarterTurn)) return v + gridora::kPi;
  return v;
}

int CArcShape::OutputToDgn(MSElementDescr* descriptor) {
  if (!shape_output::Imports(kImportAutoShapes)) return 1;
  if (CUtiFunc::IsEqual(xRadius, 0.0) || CUtiFunc::IsEqual(yRadius, 0.0)) return 0;
  if (lineVisible == 0) return 1;
  MSElement arc;
  if (mdlArc_create(&arc, nullptr, &centre, xRadius, yRadius, nullptr, startAngle,
                    std::fabs(endAngle - startAngle)) != SUCCESS)
    return 0;
  const UInt32 weight = shape_output::WeightOf(lineWeight);
  shape_output::Dress(arc, shape_output::ColorOf(lineColor), &weight, nullptr);
  return shape_output::Append(descriptor, arc) ? 1 : 0;
}
