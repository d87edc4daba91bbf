// AutoShape outlines from box and adjustments, and their output: rounded
// corners as lines and quarter arcs, fill and outline rules.
#include "cad/model/shapes/polygon_shape.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "cad/model/util/model_helpers.h"
#include "cad/model/util/nearest_color.h"
#include "platform/cad/geometry.h"
#include "tests/cad/model/shapes/shape_fixture.h"

namespace {

using gridora::testing::ExpectPoint;
using gridora::testing::ExpectPoints;
using gridora::testing::ShapeTest;
using gridora::testing::XY;

// Constructor inputs for one outline and its expected closed point list; version changes how arrow
// adjustments are read, with 11 differing from 12 and 14 in the cases below.
struct OutlineCase {
  const char* name;
  std::int32_t version, type;
  double left, top, width, height, rotation, adjustment1, adjustment2;
  std::vector<XY> points;
};

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

// Corner shapes are cut by the adjustment times the shorter side: 0.2 × 50 = 10 for the rounded
// rectangle, with a negative adjustment giving the same, and 0.25 × 40 = 10 for the octagon and
// hexagon. The triangle's apex sits 0.25 × 80 = 20 along the top. Rotation turns the points about
// the box centre, except for the octagon.
TEST_P(OutlineTest, PointsInOrder) {
  const OutlineCase& c = GetParam();
  const CPolygonShape shape(c.version, c.left, c.top, c.width, c.height, c.rotation,
                            c.adjustment1, c.adjustment2, c.type);
  ExpectPoints(shape.points, c.points, 1e-9);
}

// For versions 12 and 14 the shaft is inset adjustment1 × half the cross size from each side, and
// the head is adjustment2 × the cross size long, so a 100 by 40 right arrow has inset 10 and its
// head from x 80. For version 11 the head starts adjustment1 of the length from the left or top
// (0.5 × 100 = 50), and the shaft inset is adjustment2 × the cross size (0.25 × 40 = 10). Type 2
// has no outline.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineTest,
    ::testing::Values(
        OutlineCase{"Rectangle", 9, 1, 10, 20, 100, 50, 0, 0, 0,
                    {{10, -20}, {110, -20}, {110, -70}, {10, -70}, {10, -20}}},
        OutlineCase{"RectangleTurned90", 9, 1, 0, 0, 100, 50, 90, 0, 0,
                    {{25, -75}, {25, 25}, {75, 25}, {75, -75}, {25, -75}}},
        OutlineCase{"RoundedRectangle", 9, 5, 0, 0, 100, 50, 0, 0.2, 0,
                    {{10, 0}, {90, 0}, {100, -10}, {100, -40}, {90, -50}, {10, -50},
                     {0, -40}, {0, -10}, {10, 0}}},
        OutlineCase{"RoundedRectangleNegativeAdjustment", 9, 5, 0, 0, 100, 50, 0, -0.2, 0,
                    {{10, 0}, {90, 0}, {100, -10}, {100, -40}, {90, -50}, {10, -50},
                     {0, -40}, {0, -10}, {10, 0}}},
        OutlineCase{"Octagon", 9, 6, 0, 0, 80, 40, 0, 0.25, 0,
                    {{10, 0}, {70, 0}, {80, -10}, {80, -30}, {70, -40}, {10, -40}, {0, -30},
                     {0, -10}, {10, 0}}},
        OutlineCase{"OctagonIgnoresRotation", 9, 6, 0, 0, 80, 40, 45, 0.25, 0,
                    {{10, 0}, {70, 0}, {80, -10}, {80, -30}, {70, -40}, {10, -40}, {0, -30},
                     {0, -10}, {10, 0}}},
        OutlineCase{"Hexagon", 9, 10, 0, 0, 80, 40, 0, 0.25, 0,
                    {{0, -20}, {10, 0}, {70, 0}, {80, -20}, {70, -40}, {10, -40}, {0, -20}}},
        OutlineCase{"IsoscelesTriangle", 9, 7, 0, 0, 80, 40, 0, 0.25, 0,
                    {{20, 0}, {80, -40}, {0, -40}, {20, 0}}},
        OutlineCase{"RightArrowExcel14", 14, 33, 0, 0, 100, 40, 0, 0.5, 0.5,
                    {{0, -10}, {80, -10}, {80, 0}, {100, -20}, {80, -40}, {80, -30}, {0, -30},
                     {0, -10}}},
        OutlineCase{"RightArrowExcel12", 12, 33, 0, 0, 100, 40, 0, 0.5, 0.5,
                    {{0, -10}, {80, -10}, {80, 0}, {100, -20}, {80, -40}, {80, -30}, {0, -30},
                     {0, -10}}},
        OutlineCase{"RightArrowExcel11", 11, 33, 0, 0, 100, 40, 0, 0.5, 0.25,
                    {{0, -10}, {50, -10}, {50, 0}, {100, -20}, {50, -40}, {50, -30}, {0, -30},
                     {0, -10}}},
        OutlineCase{"LeftArrowExcel14", 14, 34, 0, 0, 100, 40, 0, 0.6, 0.5,
                    {{100, -28}, {20, -28}, {20, -40}, {0, -20}, {20, 0}, {20, -12}, {100, -12},
                     {100, -28}}},
        OutlineCase{"LeftArrowExcel11", 11, 34, 0, 0, 100, 40, 0, 0.3, 0.25,
                    {{100, -30}, {30, -30}, {30, -40}, {0, -20}, {30, 0}, {30, -10}, {100, -10},
                     {100, -30}}},
        OutlineCase{"UpArrowExcel14", 14, 35, 0, 0, 40, 100, 0, 0.6, 0.5,
                    {{12, -100}, {12, -20}, {0, -20}, {20, 0}, {40, -20}, {28, -20}, {28, -100},
                     {12, -100}}},
        OutlineCase{"DownArrowExcel11", 11, 36, 0, 0, 40, 100, 0, 0.5, 0.25,
                    {{30, 0}, {30, -50}, {40, -50}, {20, -100}, {0, -50}, {10, -50}, {10, 0},
                     {30, 0}}},
        OutlineCase{"RightArrowTurned90", 14, 33, 0, 0, 100, 40, 90, 0.5, 0.5,
                    {{40, -70}, {40, 10}, {30, 10}, {50, 30}, {70, 10}, {60, 10}, {60, -70},
                     {40, -70}}},
        OutlineCase{"OtherTypeHasNoOutline", 9, 2, 0, 0, 100, 40, 0, 0.5, 0.5, {}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A rounded rectangle stores its 30 degrees and its centre for output, while a rectangle bakes the
// turn into its points and keeps rotation 0; the fill defaults are colour 0 and visible 1.
TEST(PolygonShapeTest, OnlyRoundedRectanglesKeepTheirRotation) {
  const CPolygonShape rounded(9, 0, 0, 100, 50, 30, 0.2, 0, kShapeRoundedRectangle);
  EXPECT_EQ(rounded.rotation, 30);
  ExpectPoint(rounded.centre, 50, -25);
  const CPolygonShape rectangle(9, 0, 0, 100, 50, 30, 0, 0, kShapeRectangle);
  EXPECT_EQ(rectangle.rotation, 0);
  EXPECT_EQ(rectangle.fillColor, 0);
  EXPECT_EQ(rectangle.fillVisible, 1);
}

// Output alternates each side with the quarter arc that follows it, clockwise from the top side;
// the arcs have radius 10 and sweep pi/2, and weight 3.5 truncates to 3.
TEST_F(ShapeTest, RoundedRectangleIsFourSidesAndFourQuarterArcs) {
  CPolygonShape shape(9, 0, 0, 100, 50, 0, 0.2, 0, kShapeRoundedRectangle);
  shape.lineVisible = 0;  // neither flag is consulted
  shape.fillVisible = 0;
  shape.lineColor = 0x0000FF;
  shape.lineWeight = 3.5;
  ASSERT_EQ(shape.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 8u);
  // Each side starts where the previous corner's arc ends; for example, the second side starts at
  // (100, -10), level with the first arc centre (90, -10).
  const XY centres[4] = {{90, -10}, {90, -40}, {10, -40}, {10, -10}};
  const XY sideStarts[4] = {{10, 0}, {100, -10}, {90, -50}, {0, -40}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const MSElement& side = written[2 * i];
    const MSElement& arc = written[2 * i + 1];
    ASSERT_EQ(side.type, LINE_ELM);
    ExpectPoint(side.points[0], sideStarts[i].x, sideStarts[i].y);
    ASSERT_EQ(arc.type, ARC_ELM);
    ExpectPoint(arc.origin, centres[i].x, centres[i].y);
    EXPECT_NEAR(arc.primaryAxis, 10, 1e-9);
    EXPECT_NEAR(arc.sweepAngle, gridora::kPi / 2, 1e-9);
    for (const MSElement* el : {&side, &arc}) {
      EXPECT_EQ(el->color, static_cast<UInt32>(NearestColorIndex(0x0000FF)));
      EXPECT_EQ(el->weight, 3u);
    }
  }
}

// The stored rotation is applied about the centre (50, -25) at output. The arc centre (90, -10),
// 40 right and 15 up from it, turns to 15 left and 40 up, which gives (35, 15).
TEST_F(ShapeTest, RoundedRectangleTurnsAboutItsCentre) {
  CPolygonShape shape(9, 0, 0, 100, 50, 90, 0.2, 0, kShapeRoundedRectangle);
  ASSERT_EQ(shape.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 8u);
  // (10, 0) about (50, -25) by 90 degrees.
  ExpectPoint(written[0].points[0], 25, -65);
  ExpectPoint(written[1].origin, 35, 15);
}

// With adjustment 0 the four sides are still written but the zero-radius arcs are not, so the call
// reports 0.
TEST_F(ShapeTest, SquareCorneredRoundedRectangleKeepsItsSides) {
  CPolygonShape shape(9, 0, 0, 100, 50, 0, 0, 0, kShapeRoundedRectangle);
  EXPECT_EQ(shape.OutputToDgn(Cell()), 0);  // the corners have no arc
  const auto written = Written();
  ASSERT_EQ(written.size(), 4u);
  for (const MSElement& el : written) EXPECT_EQ(el.type, LINE_ELM);
}

// Fill and line settings for an octagon, and whether its filled shape and its outline shape should
// each be written.
struct PolygonFillCase {
  const char* name;
  double transparency;
  std::int32_t fillVisible, fillColor, lineVisible;
  bool fillWritten, outlineWritten;
};

class PolygonFillTest : public ShapeTest,
                        public ::testing::WithParamInterface<PolygonFillCase> {};

TEST_P(PolygonFillTest, FillShapeThenOutlineShape) {
  const PolygonFillCase& c = GetParam();
  CPolygonShape shape(9, 0, 0, 80, 40, 0, 0.25, 0, kShapeOctagon);
  shape.fillTransparency = c.transparency;
  shape.fillVisible = c.fillVisible;
  shape.fillColor = c.fillColor;
  shape.lineVisible = c.lineVisible;
  shape.lineColor = 0x0000FF;
  shape.lineWeight = 2.7;
  ASSERT_EQ(shape.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), (c.fillWritten ? 1u : 0u) + (c.outlineWritten ? 1u : 0u));
  for (const MSElement& el : written) {
    EXPECT_EQ(el.type, SHAPE_ELM);
    // Both elements are the closed nine-point octagon, and weight 2.7 truncates to 2.
    EXPECT_EQ(el.points.size(), 9u);
    EXPECT_EQ(el.weight, 2u);
  }
  if (c.fillWritten) {
    EXPECT_TRUE(written[0].filled);
    EXPECT_EQ(written[0].color, static_cast<UInt32>(NearestColorIndex(c.fillColor)));
  }
  if (c.outlineWritten) {
    EXPECT_FALSE(written.back().filled);
    EXPECT_EQ(written.back().color, static_cast<UInt32>(NearestColorIndex(0x0000FF)));
  }
}

// The rules match the oval's: a transparency such as 0.3, a hidden fill or a white fill drops the
// filled shape, and lineVisible 0 drops the outline.
INSTANTIATE_TEST_SUITE_P(
    Rules, PolygonFillTest,
    ::testing::Values(PolygonFillCase{"Filled", 0, -1, 0x00FF00, -1, true, true},
                      PolygonFillCase{"Transparent", 0.3, -1, 0x00FF00, -1, false, true},
                      PolygonFillCase{"FillHidden", 0, 0, 0x00FF00, -1, false, true},
                      PolygonFillCase{"White", 0, -1, 0xFFFFFF, -1, false, true},
                      PolygonFillCase{"LineHidden", 0, -1, 0x00FF00, 0, true, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Type 2 builds no points, so there is nothing to draw and the call returns 0.
TEST_F(ShapeTest, PolygonWithoutOutlineCannotBeDrawn) {
  CPolygonShape shape(9, 0, 0, 80, 40, 0, 0.25, 0, 2);
  EXPECT_EQ(shape.OutputToDgn(Cell()), 0);
  EXPECT_TRUE(Written().empty());
}

// With the auto-shape bit cleared the call returns 1 and writes nothing.
TEST_F(ShapeTest, PolygonWithoutTheAutoShapeBitWritesNothing) {
  table.setup.importObj = kImportAllObjects & ~kImportAutoShapes;
  CPolygonShape shape(9, 0, 0, 80, 40, 0, 0.25, 0, kShapeOctagon);
  EXPECT_EQ(shape.OutputToDgn(Cell()), 1);
  EXPECT_TRUE(Written().empty());
}

// Box values at the largest double make the outline overflow, so the call returns 0 and writes
// nothing.
TEST_F(ShapeTest, OutlineThatOverflowsIsLeftOut) {
  constexpr double kHuge = std::numeric_limits<double>::max();
  CPolygonShape shape(9, kHuge, kHuge, kHuge, kHuge, 0, 0.25, 0, kShapeOctagon);
  EXPECT_EQ(shape.OutputToDgn(Cell()), 0);
  EXPECT_TRUE(Written().empty());
}

}  // namespace
