// Arcs: quadrants, fitting the ellipse to the arc's box, parametric angles,
// the flip and swap rules and the arc element.
#include "cad/model/shapes/arc_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "cad/model/util/model_helpers.h"
#include "cad/model/util/nearest_color.h"
#include "platform/cad/output.h"
#include "platform/cad/transcript.h"
#include "tests/cad/model/shapes/shape_fixture.h"

namespace {

using gridora::kPi;
using gridora::testing::ExpectPoint;
using gridora::testing::MachineTest;
using gridora::testing::ShapeTest;

struct QuadrantCase {
  double degrees;
  int quadrant;
};

class QuadrantTest : public MachineTest, public ::testing::WithParamInterface<QuadrantCase> {};

// GetQuadrant reduces the angle by whole turns and returns 1 to 4, one per 90-degree span starting
// at 0. A finite angle must not write any message.
TEST_P(QuadrantTest, AngleGivesItsQuadrant) {
  EXPECT_EQ(CArcShape::GetQuadrant(GetParam().degrees), GetParam().quadrant);
  EXPECT_TRUE(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message).empty());
}

// Values within about 5e-7 of an axis round onto it, so -5e-7 counts as 0 and 89.9999995 as 90.
// Large inputs still reduce correctly: 360000045 lands at 45 and -360000135 at -135, in quadrant
// 3.
INSTANTIATE_TEST_SUITE_P(
    Angles, QuadrantTest,
    ::testing::Values(QuadrantCase{0, 1}, QuadrantCase{45, 1}, QuadrantCase{-5e-7, 1},
                      QuadrantCase{90, 2}, QuadrantCase{89.9999995, 2}, QuadrantCase{135, 2},
                      QuadrantCase{180, 3}, QuadrantCase{540, 3}, QuadrantCase{-135, 3},
                      QuadrantCase{-180, 3}, QuadrantCase{-90, 4}, QuadrantCase{-45, 4},
                      QuadrantCase{359, 4}, QuadrantCase{-270, 2}, QuadrantCase{720, 1},
                      QuadrantCase{360000045, 1}, QuadrantCase{-360000135, 3},
                      QuadrantCase{36000000000045, 1}));

// An angle that is not finite cannot be rounded, so GetQuadrant returns -1 and writes one message
// per call naming the value.
TEST_F(MachineTest, QuadrantOfAnAngleThatIsNotFiniteIsAFailure) {
  EXPECT_EQ(CArcShape::GetQuadrant(std::nan("")), -1);
  EXPECT_EQ(CArcShape::GetQuadrant(std::numeric_limits<double>::infinity()), -1);
  EXPECT_EQ(CArcShape::GetQuadrant(-std::numeric_limits<double>::infinity()), -1);
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message),
            (std::vector<std::string>{"Failed to round the angle: nan.",
                                      "Failed to round the angle: inf.",
                                      "Failed to round the angle: -inf."}));
}

struct Box {
  double left, top, width, height;
};

// The box of the arc from s to e (degrees, counter-clockwise, a point at
// angle a at (cx + rx cos a, cy - ry sin a)) together with its centre.
Box ArcAndCentreBox(double rx, double ry, double cx, double cy, double s, double e) {
  // Starting the bounds at the centre puts the centre inside the box, which is the box the fitting
  // is meant to reproduce.
  double minX = cx, maxX = cx, minY = cy, maxY = cy;
  auto take = [&](double degrees) {
    const double a = degrees * kPi / 180;
    // y grows downward, hence the minus on the sine, matching the box's top-left origin.
    const double x = cx + rx * std::cos(a), y = cy - ry * std::sin(a);
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  // An end that is not after the start is taken one turn later, so 30 to -120 sweeps from 30 to
  // 240.
  const double end = e > s ? e : e + 360;
  take(s);
  take(end);
  // Each axis crossed between start and end is an extreme point: from 30 to 240 the loop adds 90
  // and 180, and stops before 270.
  for (double axis = std::ceil(s / 90) * 90; axis < end; axis += 90) take(axis);
  return {minX, minY, maxX - minX, maxY - minY};
}

struct FitCase {
  double start, end;  // degrees, after the flips
};

class FitEllipseTest : public MachineTest, public ::testing::WithParamInterface<FitCase> {};

// Whatever the quadrants, the fitted ellipse's arc with its centre fills the
// shape's box exactly.
TEST_P(FitEllipseTest, ArcWithItsCentreFillsTheBox) {
  const Box box{10, 20, 60, 40};
  double left = box.left, top = box.top, width = box.width, height = box.height;
  double start = GetParam().start, end = GetParam().end;
  CArcShape::FitEllipseToBox(left, top, width, height, start, end);
  const double rx = width / 2, ry = height / 2;
  const Box got = ArcAndCentreBox(rx, ry, left + rx, top + ry, GetParam().start, GetParam().end);
  EXPECT_NEAR(got.left, box.left, 1e-9);
  EXPECT_NEAR(got.top, box.top, 1e-9);
  EXPECT_NEAR(got.width, box.width, 1e-9);
  EXPECT_NEAR(got.height, box.height, 1e-9);
  EXPECT_TRUE(std::isfinite(start) && std::isfinite(end));
}

INSTANTIATE_TEST_SUITE_P(
    Quadrants, FitEllipseTest,
    ::testing::Values(FitCase{30, 60}, FitCase{30, 120}, FitCase{30, -120}, FitCase{30, -60},
                      FitCase{60, -30},  // 1-4 with the larger cosine at the end
                      FitCase{120, 30}, FitCase{150, 60}, FitCase{120, 150}, FitCase{120, -150},
                      FitCase{150, -120}, FitCase{120, -60}, FitCase{-150, 30},
                      FitCase{-120, 150}, FitCase{-150, -120}, FitCase{-150, -60},
                      FitCase{-60, 30}, FitCase{-30, 120}, FitCase{-60, -150},
                      FitCase{-30, -150}, FitCase{-60, -30}, FitCase{0, 90},
                      FitCase{-90, 0}));

// From -90 to 0 the arc lies below and right of its centre, so the box's top-left (10, 20) is the
// centre and its sides are the radii. The ellipse's box is therefore 10 - 60 by 20 - 40, with size
// 120 by 80.
TEST_F(MachineTest, QuarterArcFromMinus90To0IsCentredAtTheBoxCorner) {
  double left = 10, top = 20, width = 60, height = 40, start = -90, end = 0;
  CArcShape::FitEllipseToBox(left, top, width, height, start, end);
  // Centre (10, 20), radii 60 and 40.
  EXPECT_NEAR(left, -50, 1e-9);
  EXPECT_NEAR(top, -20, 1e-9);
  EXPECT_NEAR(width, 120, 1e-9);
  EXPECT_NEAR(height, 80, 1e-9);
  EXPECT_NEAR(start, -kPi / 2, 1e-12);
  EXPECT_NEAR(end, 0, 1e-12);
}

// With the end before the start in one quadrant the arc sweeps about 330 degrees and crosses every
// axis, so its box is already the whole ellipse's box and is expected back unchanged.
TEST_F(MachineTest, EndBeforeStartInOneQuadrantKeepsTheBoxAsTheEllipse) {
  for (auto [s, e] : {std::pair{60.0, 30.0}, {150.0, 120.0}, {-120.0, -150.0}, {-30.0, -60.0}}) {
    double left = 10, top = 20, width = 60, height = 40, start = s, end = e;
    CArcShape::FitEllipseToBox(left, top, width, height, start, end);
    EXPECT_EQ(std::make_tuple(left, top, width, height), std::make_tuple(10.0, 20.0, 60.0, 40.0))
        << s << " " << e;
  }
}

// A NaN angle yields the empty box 0, 0, 0, 0 rather than NaN coordinates.
TEST_F(MachineTest, AngleThatIsNotFiniteGivesAnEmptyBox) {
  double left = 10, top = 20, width = 60, height = 40, start = std::nan(""), end = 30;
  CArcShape::FitEllipseToBox(left, top, width, height, start, end);
  EXPECT_EQ(std::make_tuple(left, top, width, height), std::make_tuple(0.0, 0.0, 0.0, 0.0));
}

struct ParametricCase {
  double degrees, rx, ry, radians;
};

class ParametricAngleTest : public ::testing::TestWithParam<ParametricCase> {};

TEST_P(ParametricAngleTest, AngleOnTheEllipse) {
  const ParametricCase& c = GetParam();
  EXPECT_NEAR(CArcShape::ParametricAngle(c.degrees, c.rx, c.ry), c.radians, 1e-12);
}

// The expected values match atan2(ry sin θ, rx cos θ): at 45 degrees with rx 2 and ry 1 that is
// atan(0.5), and with both radii 0 it is 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, ParametricAngleTest,
    ::testing::Values(ParametricCase{0, 2, 1, 0}, ParametricCase{45, 2, 1, std::atan(0.5)},
                      ParametricCase{135, 2, 1, kPi - std::atan(0.5)},
                      ParametricCase{-135, 2, 1, std::atan(0.5) - kPi},
                      ParametricCase{-45, 2, 1, -std::atan(0.5)},
                      ParametricCase{90, 2, 1, kPi / 2}, ParametricCase{-90, 2, 1, -kPi / 2},
                      ParametricCase{180, 2, 1, kPi},
                      // Flat or empty ellipses: no division by zero.
                      ParametricCase{45, 0, 1, kPi / 2}, ParametricCase{30, 0, 0, 0},
                      ParametricCase{120, 2, 0, kPi}));

// The constructor's adjustments and flip flags, and the degrees that must reproduce the
// constructor's result when passed through FitEllipseToBox.
struct FlipCase {
  double adjustment1, adjustment2;
  int vertical, horizontal;
  double start, end;  // degrees handed to the fitting
};

class ArcFlipTest : public MachineTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(ArcFlipTest, FlipsMirrorAndSwapTheAngles) {
  const FlipCase& c = GetParam();
  const CArcShape arc(10, 20, 60, 40, 0, c.adjustment1, c.adjustment2, c.vertical, c.horizontal);
  double left = 10, top = 20, width = 60, height = 40, start = c.start, end = c.end;
  CArcShape::FitEllipseToBox(left, top, width, height, start, end);
  EXPECT_DOUBLE_EQ(arc.startAngle, start);
  EXPECT_DOUBLE_EQ(arc.endAngle, end);
  // Design y is the box's y negated, so the centre sits at -(top + height / 2).
  ExpectPoint(arc.centre, left + width / 2, -top - height / 2);
  EXPECT_DOUBLE_EQ(arc.xRadius, width / 2);
  EXPECT_DOUBLE_EQ(arc.yRadius, height / 2);
}

// Unflipped, 60 and 30 also give 30 to 60. A vertical flip negates and swaps, turning 30 to 60
// into -60 to -30. A horizontal flip maps a to 180 - a and swaps, so 30 to 60 becomes 120 to 150.
// Results past 180 wrap: -30 becomes 210, written -150, and 0 becomes 180, written -180. With both
// flips, 30 to 60 becomes -150 to -120.
INSTANTIATE_TEST_SUITE_P(
    Rules, ArcFlipTest,
    ::testing::Values(FlipCase{30, 60, 0, 0, 30, 60}, FlipCase{60, 30, 0, 0, 30, 60},
                      FlipCase{30, 60, -1, 0, -60, -30}, FlipCase{30, 60, 0, -1, 120, 150},
                      FlipCase{-30, 60, 0, -1, 120, -150}, FlipCase{0, 90, 0, -1, 90, -180},
                      FlipCase{30, 60, -1, -1, -150, -120}));

// For -90 to 0 in box 10, 20, 60, 40, the element's origin is the box corner in design
// coordinates, (10, -20), with axes 60 and 40, start -π/2 and sweep π/2. The colour is the nearest
// index to 0x0000FF, and weight 1.5 comes out as 1.
TEST_F(ShapeTest, ArcElementHasTheFittedEllipseAndSweep) {
  CArcShape arc(10, 20, 60, 40, 0, -90, 0, 0, 0);
  arc.lineColor = 0x0000FF;
  arc.lineWeight = 1.5;
  ASSERT_EQ(arc.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 1u);
  const MSElement& el = written[0];
  EXPECT_EQ(el.type, ARC_ELM);
  ExpectPoint(el.origin, 10, -20);
  EXPECT_NEAR(el.primaryAxis, 60, 1e-9);
  EXPECT_NEAR(el.secondaryAxis, 40, 1e-9);
  EXPECT_NEAR(el.startAngle, -kPi / 2, 1e-12);
  EXPECT_NEAR(el.sweepAngle, kPi / 2, 1e-12);
  EXPECT_FALSE(el.filled);
  EXPECT_EQ(el.color, static_cast<UInt32>(NearestColorIndex(0x0000FF)));
  EXPECT_EQ(el.weight, 1u);
}

// The sweep is expected as the distance between the angles: start 2 and end -1 give 3.
TEST_F(ShapeTest, ArcSweepIsTheDistanceOfItsAngles) {
  CArcShape arc;
  arc.centre = {0, 0, 0};
  arc.xRadius = arc.yRadius = 10;
  arc.startAngle = 2;
  arc.endAngle = -1;  // ends before it starts: still counter-clockwise
  ASSERT_EQ(arc.OutputToDgn(Cell()), 1);
  EXPECT_DOUBLE_EQ(Written().at(0).startAngle, 2);
  EXPECT_DOUBLE_EQ(Written().at(0).sweepAngle, 3);
}

// A hidden line succeeds without writing anything. A zero-height arc returns 0 and also writes
// nothing, but once importObj is 0 the same flat arc returns 1.
TEST_F(ShapeTest, InvisibleArcWritesNothingAndFlatArcCannotBeDrawn) {
  CArcShape hidden(10, 20, 60, 40, 0, -90, 0, 0, 0);
  hidden.lineVisible = 0;
  EXPECT_EQ(hidden.OutputToDgn(Cell()), 1);
  CArcShape flat(10, 20, 60, 0, 0, -90, 0, 0, 0);
  EXPECT_EQ(flat.OutputToDgn(Cell()), 0);
  EXPECT_TRUE(Written().empty());
  table.setup.importObj = 0;
  EXPECT_EQ(flat.OutputToDgn(Cell()), 1);
}

}  // namespace
