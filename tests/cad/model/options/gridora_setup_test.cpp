/*
 * Tests GridoraSetup in four areas. GetScaleFactor and GetFontScaleFactor must follow the cell and
 * font scale options and fall back when the units are unusable. Reset must return changed fields
 * to their defaults. ScaleTextMargins must divide by the scale factor, and the current setup must
 * be the one pointer last given to SetCurrentSetup.
 */
#include "cad/model/options/gridora_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One setup's options and units, with the two factors it should give.
struct ScaleCase {
  const char* name;
  int cellScaleOpt;
  int fontScaleOpt;
  double cellDrawingUnits, cellExcelPoints;
  double fontDrawingUnits, fontExcelPoints;
  double scaleFactor;
  double fontScaleFactor;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With scaling on, a factor is drawing units over Excel points: 10 / 2 = 5 for cells and 6 / 1 = 3
// for the font. Listed sizes give 1 for both, and autofit cells with a scaled font give 1 / 0.69.
// Zero, negative, NaN or infinite units fall back to 1 for cells or 0.69 for the font, as each
// case lists.
const ScaleCase kScaleCases[] = {
    {"cell scale 10 per 2", 1, 0, 10, 2, 1, 1, 5.0, 0.69},
    {"zero font drawing units", 1, 0, 10, 2, 0, 1, 1.0, 0.69},
    {"zero font Excel points", 1, 1, 10, 2, 1, 0, 1.0, 0.69},
    {"autofit cells, scaled font", 0, 1, 10, 2, 1, 1, 1.0 / 0.69, 0.69},
    {"scaled cells and font", 1, 1, 4, 2, 6, 1, 2.0, 3.0},
    {"listed sizes", 2, 2, 10, 2, 1, 1, 1.0, 1.0},
    {"autofit both", 0, 0, 10, 2, 1, 1, 1.0, 0.69},
    // Unusable cell scales would make every geometry infinite or NaN.
    {"zero cell Excel points", 1, 0, 10, 0, 1, 1, 1.0, 0.69},
    {"zero cell drawing units", 1, 0, 0, 2, 1, 1, 1.0, 0.69},
    {"negative cell scale", 1, 0, -3, 2, 1, 1, 1.0, 0.69},
    {"NaN cell scale", 1, 0, kNaN, 2, 1, 1, 1.0, 0.69},
    {"infinite cell scale", 1, 0, kInf, 1, 1, 1, 1.0, 0.69},
    {"negative font scale", 1, 1, 2, 1, -4, 1, 2.0, 0.69},
    {"NaN font scale", 0, 1, 2, 1, kNaN, 1, 1.0, 0.69},
};

class ScaleFactorTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFactorTest, FollowsTheScaleModes) {
  const ScaleCase& c = GetParam();
  GridoraSetup setup;
  setup.cellScaleOpt = c.cellScaleOpt;
  setup.fontScaleOpt = c.fontScaleOpt;
  setup.cellDrawingUnits = c.cellDrawingUnits;
  setup.cellExcelPoints = c.cellExcelPoints;
  setup.fontDrawingUnits = c.fontDrawingUnits;
  setup.fontExcelPoints = c.fontExcelPoints;
  EXPECT_DOUBLE_EQ(setup.GetScaleFactor(), c.scaleFactor);
  EXPECT_DOUBLE_EQ(setup.GetFontScaleFactor(), c.fontScaleFactor);
}

// gtest needs parameter names made of letters, digits and underscores, so every other character
// becomes '_'. The cast to unsigned char keeps std::isalnum defined for any char value.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleFactorTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& paramInfo) {
                           std::string name = paramInfo.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(GridoraSetupTest, ResetRestoresEveryChangedField) {
  GridoraSetup setup;
  setup.editedTablePosition = 77;
  setup.scale = {2, 3, 4};
  setup.rotation.form3d[0][1] = 0.5;
  setup.importObj = 3;
  setup.borderLayer = "Borders";
  setup.pictureKey = "1A_2";
  setup.fontMap.AddFont("Arial", false, false);
  // Each field set above differs from its default, so each check below shows a restored value; the
  // remaining checks are defaults Reset must also hold.
  setup.Reset();
  const GridoraSetup fresh;
  EXPECT_EQ(setup.editedTablePosition, -1);
  EXPECT_EQ(setup.scale.x, 1.0);
  EXPECT_EQ(setup.scale.z, 1.0);
  EXPECT_EQ(setup.rotation.form3d[0][1], 0.0);
  EXPECT_EQ(setup.rotation.form3d[1][1], 1.0);
  EXPECT_EQ(setup.importObj, 255);
  EXPECT_TRUE(setup.borderLayer.empty());
  EXPECT_TRUE(setup.pictureKey.empty());
  EXPECT_EQ(setup.fontMap.GetSize(), 0);
  EXPECT_EQ(setup.version, 4);
  EXPECT_EQ(setup.borderMediumWeight, 2);
  EXPECT_EQ(setup.borderThickWeight, 4);
  EXPECT_EQ(setup.defaultTextWeight, -1);
  EXPECT_EQ(setup.fontHeightRatio, 0.69);
  EXPECT_EQ(setup.indentStep, 9.0);
  EXPECT_EQ(setup.textWFactor, 0.9);
}

TEST(GridoraSetupTest, ScaleTextMarginsDividesByTheScaleFactor) {
  GridoraSetup setup;
  setup.cellDrawingUnits = 10;
  setup.cellExcelPoints = 2;  // scale factor 5
  // With factor 5, 10 / 5 doubles the values: the indent step goes from 9 to 18 and the margins
  // end at 6.
  setup.ScaleTextMargins(10.0);
  EXPECT_DOUBLE_EQ(setup.indentStep, 18.0);
  EXPECT_DOUBLE_EQ(setup.leftMargin, 6.0);
  EXPECT_DOUBLE_EQ(setup.topMargin, 6.0);
}

TEST(GridoraSetupTest, CurrentSetupIsTheOneLastSet) {
  GridoraSetup a, b;
  SetCurrentSetup(&a);
  EXPECT_EQ(GetCurrentSetup(), &a);
  SetCurrentSetup(&b);
  EXPECT_EQ(GetCurrentSetup(), &b);
  SetCurrentSetup(nullptr);
  EXPECT_EQ(GetCurrentSetup(), nullptr);
}

}  // namespace
