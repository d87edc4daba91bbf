// Ovals: construction from the box and the fill and outline rules of output.
#include "cad/model/shapes/oval_shape.h"

#include <gtest/gtest.h>

#include "cad/model/util/model_helpers.h"
#include "cad/model/util/nearest_color.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/rotmatrix.h"
#include "tests/cad/model/shapes/shape_fixture.h"

namespace {

using gridora::testing::ExpectPoint;
using gridora::testing::ShapeTest;

// The centre is the box middle (60, -45) with y negated, and the radii are half of 100 and 50. The
// 90 degrees moves into the rotation matrix, which leaves the rotation field at 0.
TEST(OvalShapeTest, CentreRadiiAndTurnFromTheBox) {
  const COvalShape oval(10, 20, 100, 50, 90);
  ExpectPoint(oval.centre, 60, -45);
  EXPECT_DOUBLE_EQ(oval.xRadius, 50);
  EXPECT_DOUBLE_EQ(oval.yRadius, 25);
  EXPECT_NEAR(mdlRMatrix_toAngle(&oval.rotationMatrix), gridora::kPi / 2, 1e-12);
  EXPECT_EQ(oval.rotation, 0);
}

// Fill and line settings for a 40 by 20 oval, and whether the filled ellipse and the outline
// should each be written.
struct FillCase {
  const char* name;
  double transparency;
  std::int32_t fillVisible, fillColor, lineVisible;
  bool fillWritten, outlineWritten;
};

class OvalFillTest : public ShapeTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(OvalFillTest, FillThenOutline) {
  const FillCase& c = GetParam();
  COvalShape oval(0, 0, 40, 20, 0);
  oval.fillTransparency = c.transparency;
  oval.fillVisible = c.fillVisible;
  oval.fillColor = c.fillColor;
  oval.lineVisible = c.lineVisible;
  oval.lineColor = 0x0000FF;
  oval.lineWeight = 0.5;
  ASSERT_EQ(oval.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_EQ(written.size(), (c.fillWritten ? 1u : 0u) + (c.outlineWritten ? 1u : 0u));
  std::size_t next = 0;
  if (c.fillWritten) {
    const MSElement& fill = written[next++];
    EXPECT_EQ(fill.type, ELLIPSE_ELM);
    EXPECT_TRUE(fill.filled);
    EXPECT_EQ(fill.color, static_cast<UInt32>(NearestColorIndex(c.fillColor)));
  }
  if (c.outlineWritten) {
    const MSElement& outline = written[next];
    EXPECT_FALSE(outline.filled);
    EXPECT_EQ(outline.color, static_cast<UInt32>(NearestColorIndex(0x0000FF)));
    EXPECT_EQ(outline.weight, 0u);
    // The axes are the radii, half of 40 and of 20, and weight 0.5 truncates to 0.
    EXPECT_DOUBLE_EQ(outline.primaryAxis, 20);
    EXPECT_DOUBLE_EQ(outline.secondaryAxis, 10);
  }
}

// The fill needs fillVisible nonzero, a transparency within 5e-7 of zero (0.5 drops it), and a
// colour that is not white, where 0x7FFFFFFF also counts as white. The outline needs only
// lineVisible. The fill is written before the outline.
INSTANTIATE_TEST_SUITE_P(
    Rules, OvalFillTest,
    ::testing::Values(FillCase{"Filled", 0, -1, 0x00FF00, -1, true, true},
                      FillCase{"HalfTransparent", 0.5, -1, 0x00FF00, -1, false, true},
                      FillCase{"TransparencyWithinTolerance", 5e-7, -1, 0x00FF00, -1, true, true},
                      FillCase{"FillHidden", 0, 0, 0x00FF00, -1, false, true},
                      FillCase{"White", 0, -1, 0xFFFFFF, -1, false, true},
                      FillCase{"WhiteWithHighByte", 0, -1, 0x7FFFFFFF, -1, false, true},
                      FillCase{"LineHidden", 0, -1, 0x00FF00, 0, true, false},
                      FillCase{"Nothing", 0, 0, 0x00FF00, 0, false, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A zero width, or a height of 5e-7 whose radius is 2.5e-7, makes the call return 0 with nothing
// written.
TEST_F(ShapeTest, OvalOfZeroRadiusCannotBeDrawn) {
  for (auto [width, height] : {std::pair{0.0, 20.0}, {40.0, 5e-7}}) {
    COvalShape oval(0, 0, width, height, 0);
    EXPECT_EQ(oval.OutputToDgn(Cell()), 0);
  }
  EXPECT_TRUE(Written().empty());
}

// With the auto-shape bit cleared the call returns 1 before any size check, so even a zero box
// passes.
TEST_F(ShapeTest, OvalWithoutTheAutoShapeBitWritesNothing) {
  table.setup.importObj = kImportAllObjects & ~kImportAutoShapes;
  COvalShape oval(0, 0, 0, 0, 0);  // not even the radius is looked at
  EXPECT_EQ(oval.OutputToDgn(Cell()), 1);
  EXPECT_TRUE(Written().empty());
}

// The 30 degree turn is carried in each element's matrix and reads back as pi/6.
TEST_F(ShapeTest, TurnedOvalCarriesItsMatrix) {
  COvalShape oval(0, 0, 40, 20, 30);
  ASSERT_EQ(oval.OutputToDgn(Cell()), 1);
  const auto written = Written();
  ASSERT_FALSE(written.empty());
  for (const MSElement& el : written)
    EXPECT_NEAR(mdlRMatrix_toAngle(&el.rotation), gridora::kPi / 6, 1e-12);
}

}  // namespace
