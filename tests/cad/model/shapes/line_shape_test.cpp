// Lines, their heads and connectors: ends with flips and rotation, head
// outlines by kind and weight, weights and dash styles, elbow paths.
#include "cad/model/shapes/line_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cad/model/shapes/arrow_shape.h"
#include "cad/model/shapes/connector_shape.h"
#include "cad/model/util/nearest_color.h"
#include "cad/model/util/uti_func.h"
#include "tests/cad/model/shapes/shape_fixture.h"

namespace {

using gridora::testing::ExpectPoint;
using gridora::testing::ExpectPoints;
using gridora::testing::ShapeTest;
using gridora::testing::XY;

// One flip combination for the box at left 10, top 20, width 100, height 50, with the start and
// end the line is expected to join; y is negated, so the top edge lies at -20 and the bottom at
// -70.
struct LineFlipCase {
  int vertical, horizontal;
  XY start, end;
};

class LineFlipTest : public ::testing::TestWithParam<LineFlipCase> {};

TEST_P(LineFlipTest, FlipsChooseTheCornersTheLineJoins) {
  const LineFlipCase& c = GetParam();
  // Arguments are left, top, width, height, rotation, then the vertical and horizontal flips,
  // where -1 marks a set flip; with rotation 0 the ends are the bare box corners.
  const CLineShape line(10, 20, 100, 50, 0, c.vertical, c.horizontal);
  ExpectPoint(line.startPoint, c.start.x, c.start.y);
  ExpectPoint(line.endPoint, c.end.x, c.end.y);
}

// Unflipped, the line runs from top-left to bottom-right. A vertical flip swaps the two y values,
// a horizontal flip swaps the two x values, and both together reverse the line.
INSTANTIATE_TEST_SUITE_P(Box, LineFlipTest,
                         ::testing::Values(LineFlipCase{0, 0, {10, -20}, {110, -70}},
                                           LineFlipCase{-1, 0, {10, -70}, {110, -20}},
                                           LineFlipCase{0, -1, {110, -20}, {10, -70}},
                                           LineFlipCase{-1, -1, {110, -70}, {10, -20}}));

// Output tests need the auto-shape level, so setup asserts that finding or creating it by the name
// Shapes returns 1; written elements are then expected on that level id.
class LineOutputTest : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    ASSERT_EQ(CUtiFunc::GetOrCreateLevel(table.setup.autoShapeLevelId, "Shapes"), 1);
  }
};

// Worked turn: (10, -20) is (-50, 25) from the midpoint (60, -45), turns to (-55.80, -3.35), and
// lands at (4.20, -48.35).
TEST_F(LineOutputTest, LineIsRotatedAboutItsMidpointWithItsSymbology) {
  CLineShape line(10, 20, 100, 50, 30, 0, 0);
  line.lineColor = 0x0000FF;
  line.lineWeight = 2.25;
  line.SetDashStyle(4);
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 1u);
  const MSElement& el = written[0];
  EXPECT_EQ(el.type, LINE_ELM);
  // (10, -20) and (110, -70) turned 30 degrees counter-clockwise about (60, -45).
  ExpectPoints(el.points, {{4.198729810778069, -48.34936490538903},
                           {115.80127018922193, -41.65063509461097}});
  EXPECT_EQ(el.color, static_cast<UInt32>(NearestColorIndex(0x0000FF)));
  // Weight 2.25 truncates to 2, and dash style 4 gives style number 3, as the weight and dash
  // tables below also check.
  EXPECT_EQ(el.weight, 2u);
  EXPECT_EQ(el.style, 3);
  EXPECT_EQ(el.level, table.setup.autoShapeLevelId);
}

// A weight in points and the whole-number DGN weight it must become on output.
struct WeightCase {
  double points;
  UInt32 expected;
};

class LineWeightTest : public LineOutputTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(LineWeightTest, WeightIsTruncatedWithinTheDgnRange) {
  CLineShape line(0, 0, 10, 0, 0, 0, 0);
  line.lineWeight = GetParam().points;
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  ASSERT_EQ(Written().size(), 1u);
  EXPECT_EQ(Written()[0].weight, GetParam().expected);
}

// Fractions truncate toward zero (0.75 to 0, 2.25 to 2), a negative weight gives 0, and anything
// above 31, even 1e300, is clamped to 31.
INSTANTIATE_TEST_SUITE_P(Points, LineWeightTest,
                         ::testing::Values(WeightCase{0.75, 0}, WeightCase{1, 1},
                                           WeightCase{2.25, 2}, WeightCase{-3, 0},
                                           WeightCase{40, 31}, WeightCase{1e300, 31}));

// An Office dash value and the DGN style name and number that SetDashStyle must store for it.
struct DashCase {
  std::int32_t dash;
  const char* name;
  std::int32_t number;
};

class DashStyleTest : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashStyleTest, OfficeDashStyleGivesDgnStyle) {
  CLineShape line;
  line.SetDashStyle(GetParam().dash);
  EXPECT_EQ(line.lineStyleName, GetParam().name);
  EXPECT_EQ(line.lineStyleNumber, GetParam().number);
}

// 2 and 3 share DOT, 4 and 7 share DASHED, and 5 and 8 share DASHDOT; on a fresh line, values
// outside 1 to 8 leave an empty name and number 0.
INSTANTIATE_TEST_SUITE_P(
    Values, DashStyleTest,
    ::testing::Values(DashCase{1, "CONTINUOUS", 0}, DashCase{2, "DOT", 1}, DashCase{3, "DOT", 1},
                      DashCase{4, "DASHED", 3}, DashCase{7, "DASHED", 3},
                      DashCase{5, "DASHDOT", 4}, DashCase{8, "DASHDOT", 4},
                      DashCase{6, "DIVIDE", 6}, DashCase{0, "", 0}, DashCase{-1, "", 0},
                      DashCase{9, "", 0}));

// An unmapped value changes nothing, so the DIVIDE set by 6 survives a later 9.
TEST(DashStyleTest, ValueWithoutStyleKeepsTheOneSet) {
  CLineShape line;
  line.SetDashStyle(6);
  line.SetDashStyle(9);
  EXPECT_EQ(line.lineStyleName, "DIVIDE");
  EXPECT_EQ(line.lineStyleNumber, 6);
}

// A style number is written only together with a style name, so number 5 set on its own comes out
// as style 0.
TEST_F(LineOutputTest, StyleNumberIsUsedOnlyWithAName) {
  CLineShape line(0, 0, 10, 0, 0, 0, 0);
  line.lineStyleNumber = 5;  // no name: as a dash style of 9 leaves it
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  EXPECT_EQ(Written().at(0).style, 0);
}

// Head outlines at the tip (0, 0) pointing along +x.
struct HeadCase {
  // One head kind: its style, width and length codes, the line weight, the expected outline, and
  // the base point where the line is to stop.
  const char* name;
  std::int32_t style, widthCode, lengthCode;
  double weight;
  std::vector<XY> outline;
  XY base;
};

class ArrowHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ArrowHeadTest, OutlineAndBasePoint) {
  const HeadCase& c = GetParam();
  const CArrowShape head({0, 0, 0}, 0, c.style, c.widthCode, c.lengthCode, c.weight, 0, {});
  ExpectPoints(head.points, c.outline);
  ExpectPoint(head.GetBasePoint(), c.base.x, c.base.y);
}

// Medium codes (2, 2) give a head 7.5 long and 3.75 half-wide at weights 0 and 0.75, and 11.5 by
// 5.75 at weight 2. Code 1 scales the medium size by 0.7 (7.5 × 0.7 = 5.25) and code 3 scales it
// by 1.5. Unknown style 7 is drawn as a triangle. The triangle's base is its back edge, the open
// head's base is the tip, and the stealth head's base is its notch at two thirds of the length.
// The diamond is centred on the tip whatever its codes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ArrowHeadTest,
    ::testing::Values(
        HeadCase{"TriangleMedium", 2, 2, 2, 0.75,
                 {{0, 0}, {-7.5, 3.75}, {-7.5, -3.75}, {0, 0}}, {-7.5, 0}},
        HeadCase{"TriangleWeight2", 2, 2, 2, 2,
                 {{0, 0}, {-11.5, 5.75}, {-11.5, -5.75}, {0, 0}}, {-11.5, 0}},
        HeadCase{"TriangleShortNarrow", 2, 1, 1, 0,
                 {{0, 0}, {-5.25, 2.625}, {-5.25, -2.625}, {0, 0}}, {-5.25, 0}},
        HeadCase{"TriangleLongWide", 2, 3, 3, 0,
                 {{0, 0}, {-11.25, 5.625}, {-11.25, -5.625}, {0, 0}}, {-11.25, 0}},
        HeadCase{"UnknownStyleIsTriangle", 7, 2, 3, 0,
                 {{0, 0}, {-11.25, 3.75}, {-11.25, -3.75}, {0, 0}}, {-11.25, 0}},
        HeadCase{"Open", 3, 2, 2, 0.75, {{-7.5, 3.75}, {0, 0}, {-7.5, -3.75}}, {0, 0}},
        HeadCase{"Stealth", 4, 2, 2, 0,
                 {{0, 0}, {-7.5, 3.75}, {-5, 0}, {-7.5, -3.75}, {0, 0}}, {-5, 0}},
        HeadCase{"DiamondIgnoresCodes", 5, 1, 3, 2,
                 {{5.75, 0}, {0, 5.75}, {-5.75, 0}, {0, -5.75}, {5.75, 0}}, {0, 0}},
        HeadCase{"Oval", 6, 2, 2, 2, {}, {0, 0}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Triangle, stealth and diamond heads are one filled shape each, the oval is one filled ellipse,
// and the open head is two unfilled lines; each case opens a new cell, so the counts apply to one
// head at a time.
TEST_F(LineOutputTest, HeadElementsByKind) {
  struct {
    std::int32_t style;
    double weight;
    std::vector<int> types;
  } const cases[] = {{2, 0, {SHAPE_ELM}}, {4, 0, {SHAPE_ELM}}, {5, 0, {SHAPE_ELM}},
                     {3, 0, {LINE_ELM, LINE_ELM}}, {6, 0.5, {ELLIPSE_ELM}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    NewCell();
    CArrowShape head({0, 0, 0}, 0, c.style, 2, 2, c.weight, 0, {});
    ASSERT_EQ(head.OutputToDgn(Cell()), 1);
    const auto written = Written();
    ASSERT_EQ(written.size(), c.types.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].type, c.types[i]);
      EXPECT_EQ(written[i].filled, c.style != 3);
    }
  }
}

// A head at the start points toward -x, so its outline mirrors the +x table case. The line then
// begins at the head's base (7.5, 0) instead of (0, 0), and the head is written before the line.
TEST_F(LineOutputTest, BeginTriangleHeadShortensTheLine) {
  CLineShape line(0, 0, 100, 0, 0, 0, 0);
  line.lineWeight = 0.75;
  line.beginHeadStyle = kHeadTriangle;
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].type, SHAPE_ELM);
  ExpectPoints(written[0].points, {{0, 0}, {7.5, -3.75}, {7.5, 3.75}, {0, 0}});
  ExpectPoints(written[1].points, {{7.5, 0}, {100, 0}});
}

// At weight 0.5 the oval's primary axis is 3.75, centred on the end (100, 0), and unlike a
// triangle it leaves the line at full length.
TEST_F(LineOutputTest, OvalHeadLeavesTheLineWhole) {
  CLineShape line(0, 0, 100, 0, 0, 0, 0);
  line.lineWeight = 0.5;
  line.endHeadStyle = kHeadOval;
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].type, ELLIPSE_ELM);
  EXPECT_DOUBLE_EQ(written[0].primaryAxis, 3.75);
  ExpectPoint(written[0].origin, 100, 0);
  ExpectPoints(written[1].points, {{0, 0}, {100, 0}});
}

// lineVisible 0 drops only the line itself; both heads are still output, with the start head
// first.
TEST_F(LineOutputTest, HeadsOfAnInvisibleLineAreStillWritten) {
  CLineShape line(0, 0, 100, 0, 0, 0, 0);
  line.lineVisible = 0;
  line.beginHeadStyle = kHeadStealth;
  line.endHeadStyle = kHeadOpen;
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 3u);  // the stealth shape and the open head's two lines
  EXPECT_EQ(written[0].type, SHAPE_ELM);
  EXPECT_EQ(written[1].type, LINE_ELM);
  EXPECT_EQ(written[2].type, LINE_ELM);
}

// Head and line turn together: the line runs from (0, 0), turned to (50, -50), up to the turned
// base, so at the default weight the head is still 7.5 long.
TEST_F(LineOutputTest, HeadsTurnWithTheLine) {
  CLineShape line(0, 0, 100, 0, 90, 0, 0);
  line.endHeadStyle = kHeadTriangle;
  ASSERT_EQ(line.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 2u);
  // About (50, 0): the end (100, 0) goes to (50, 50), the head's base to (50, 42.5).
  ExpectPoint(written[0].points[0], 50, 50);
  ExpectPoints(written[1].points, {{50, -50}, {50, 42.5}});
}

// With the auto-shape bit cleared, both a line and an elbow connector report 1 yet write nothing.
TEST_F(LineOutputTest, WithoutTheAutoShapeBitNothingIsWritten) {
  table.setup.importObj = 0xFF & ~kImportAutoShapes;
  CLineShape line(0, 0, 100, 0, 0, 0, 0);
  line.endHeadStyle = kHeadTriangle;
  CConnectorShape elbow(0, 0, 100, 50, 0, 0, 0, kConnectorElbow, 0.5);
  EXPECT_EQ(line.OutputToDgn(Cell()), 1);
  EXPECT_EQ(elbow.OutputToDgn(Cell()), 1);
  EXPECT_TRUE(Written().empty());
}

// Elbow and curve connectors give the same path. The knee x is left plus 0.25 of the width, 10 +
// 25 = 35, where the path drops from y -20 to -70; the last leg stops at 110 less the head length
// 7.5, and the head is written first.
TEST_F(LineOutputTest, ElbowConnectorRunsThroughTwoKnees) {
  for (std::int32_t kind : {kConnectorElbow, kConnectorCurve}) {
    SCOPED_TRACE(kind);
    NewCell();
    CConnectorShape connector(10, 20, 100, 50, 0, 0, 0, kind, 0.25);
    connector.endHeadStyle = kHeadTriangle;
    ASSERT_EQ(connector.OutputToDgn(Cell()), 1);
    const auto written = Written();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].type, LINE_STRING_ELM);
    // The head points from the second knee to the end; the path stops at its base.
    ExpectPoints(written[1].points, {{10, -20}, {35, -20}, {35, -70}, {102.5, -70}});
  }
}

TEST_F(LineOutputTest, FlippedElbowUsesTheAdjustmentAsReceived) {
  CConnectorShape connector(10, 20, 100, 50, 0, 0, -1, kConnectorElbow, 0.25);
  ASSERT_EQ(connector.OutputToDgn(Cell()), 1);
  ExpectPoints(Written().at(0).points, {{110, -20}, {135, -20}, {135, -70}, {10, -70}});
}

// A straight connector is a single line element from corner to corner, with no knees.
TEST_F(LineOutputTest, StraightConnectorIsALine) {
  CConnectorShape connector(10, 20, 100, 50, 0, 0, 0, kConnectorStraight, 0.25);
  ASSERT_EQ(connector.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].type, LINE_ELM);
  ExpectPoints(written[0].points, {{10, -20}, {110, -70}});
}

// A weight equal to the largest double makes the head's size overflow; the call returns 0, and any
// element still written must hold only finite coordinates.
TEST_F(LineOutputTest, HeadThatOverflowsIsLeftOut) {
  CLineShape line(0, 0, 100, 0, 0, 0, 0);
  line.lineWeight = std::numeric_limits<double>::max();
  line.endHeadStyle = kHeadTriangle;
  EXPECT_EQ(line.OutputToDgn(Cell()), 0);
  for (const MSElement& el : Written())
    for (const DPoint3d& p : el.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
