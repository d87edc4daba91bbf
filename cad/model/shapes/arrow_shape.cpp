/*
 * Builds an arrowhead's outline in the constructor and writes it later. The constructor turns the
 * style, the size codes and the line weight into points around the tip, plus the base point where
 * the line stops. OutputToDgn then picks an ellipse, a chain of lines or a filled shape, and each
 * element goes through Write, which colours it, rotates it with its line and appends it.
 */
#include "cad/model/shapes/arrow_shape.h"

#include "cad/model/options/gridora_setup.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/shapes/shape_output.h"
#include "platform/cad/geometry.h"

namespace {

using shape_output::Offset;

// Head sizes in points for each code, before the line weight is added.
constexpr double kSmallHead = 5.25;
constexpr double kMediumHead = 7.5;
constexpr double kLargeHead = 11.25;
constexpr double kOvalHeadRadius = 3.75;

// Any code other than short or long, medium included, gives the medium size.
double HeadSize(std::int32_t code) {
  if (code == kHeadShort) return kSmallHead;
  if (code == kHeadLong) return kLargeHead;
  return kMediumHead;
}

// Heads grow by twice a weight of at least one point.
double WeightExtra(double lineWeight) { return lineWeight >= 1 ? 2 * lineWeight : 0; }

// Oval heads ignore the size codes: a weight of at least one point is added once to the radius,
// while the other heads add it twice to their sizes.
double OvalRadius(double lineWeight) {
  return lineWeight >= 1 ? kOvalHeadRadius + lineWeight : kOvalHeadRadius;
}

}  // namespace

CArrowShape::CArrowShape(const DPoint3d& tip, double direction, std::int32_t headStyle,
                         std::int32_t widthCode, std::int32_t lengthCode, double weight,
                         double rotationDegrees, const DPoint3d& pivot)
    : headKind(headStyle), basePoint(tip), rotationCentre(pivot) {
  this->lineWeight = weight;
  this->rotation = rotationDegrees;
  centre = tip;
  // Example, a medium triangle on a 2-point line: e = 4, so w = l = 11.5, and the base sits 11.5
  // points back from the tip.
  const double e = WeightExtra(weight);
  const double w = e + HeadSize(widthCode);
  const double l = e + HeadSize(lengthCode);
  // side is the direction turned a quarter turn. Going w/2 one way from the back point and then w
  // the other way gives two barb corners placed symmetrically about the axis.
  const double side = direction + gridora::kHalfPi;
  const double back = direction + gridora::kPi;
  switch (headStyle) {
    case kHeadOpen: {
      const DPoint3d s1 = Offset(Offset(tip, back, l), side, w / 2);
      // An open head is the polyline barb, tip, barb; its base point stays at the tip, so the line
      // runs into the point.
      points = {s1, tip, Offset(s1, side + gridora::kPi, w)};
      break;
    }
    case kHeadStealth: {
      const DPoint3d s1 = Offset(Offset(tip, back, l), side, w / 2);
      // A stealth head's line stops two thirds of the way back, inside the notch between the
      // barbs.
      basePoint = Offset(tip, back, 2 * l / 3);
      points = {tip, s1, basePoint, Offset(s1, side + gridora::kPi, w), tip};
      break;
    }
    case kHeadDiamond: {
      const double a = kMediumHead + e;  // the size codes do not apply
      points = {Offset(tip, direction, a / 2), Offset(tip, side, a / 2), Offset(tip, back, a / 2),
                Offset(tip, side + gridora::kPi, a / 2), Offset(tip, direction, a / 2)};
      break;
    }
    // The oval is drawn about the tip (centre), so the base point stays there.
    case kHeadOval:
      break;
    default: {
      basePoint = Offset(tip, back, l);
      const DPoint3d s1 = Offset(basePoint, side, w / 2);
      points = {tip, s1, Offset(s1, side + gridora::kPi, w), tip};
      break;
    }
  }
}

int CArrowShape::OutputToDgn(MSElementDescr* descriptor) {
  if (!shape_output::Imports(kImportAutoShapes)) return 1;
  const UInt32 color = shape_output::ColorOf(lineColor);
  const UInt32 weight = shape_output::WeightOf(lineWeight);
  if (headKind == kHeadOval) return OutputOval(descriptor, color, weight);
  if (headKind == kHeadOpen) return OutputOpen(descriptor, color, weight);
  return OutputFilled(descriptor, color, weight);
}

int CArrowShape::OutputOval(MSElementDescr* descriptor, UInt32 color, UInt32 weight) const {
  const double radius = OvalRadius(lineWeight);
  MSElement oval;
  if (mdlEllipse_create(&oval, nullptr, &centre, radius, radius, nullptr, FILL_SOLID) != SUCCESS)
    return 0;
  return Write(descriptor, oval, color, weight);
}

int CArrowShape::OutputOpen(MSElementDescr* descriptor, UInt32 color, UInt32 weight) const {
  int result = 1;
  // Each consecutive pair of points becomes one line; a failure sets the result to 0, but the
  // remaining lines are still written.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    MSElement line;
    const DPoint3d ends[2] = {points[i], points[i + 1]};
    if (mdlLine_create(&line, nullptr, ends) != SUCCESS ||
        Write(descriptor, line, color, weight) == 0)
      result = 0;
  }
  return result;
}

int CArrowShape::OutputFilled(MSElementDescr* descriptor, UInt32 color, UInt32 weight) const {
  MSElement shape;
  if (mdlShape_create(&shape, nullptr, points.data(), static_cast<int>(points.size()),
                      FILL_SOLID) != SUCCESS)
    return 0;
  return Write(descriptor, shape, color, weight);
}

int CArrowShape::Write(MSElementDescr* descriptor, MSElement& element, UInt32 color,
                       UInt32 weight) const {
  shape_output::Dress(element, color, &weight, nullptr);
  RotateElement(&element, rotationCentre, rotation);
  return shape_output::Append(descriptor, element) ? 1 : 0;
}
