/*
 * Tests CGrdInterior, the fill of a table cell. SetHatchPattern turns each of 17 spreadsheet
 * patterns into a hatch name, angle and spacing, and stores the pattern colour with them. Any
 * other pattern empties the name but leaves angle, spacing and colour as they were. SetColor
 * always stores the colour index, but changes the colour only for a real index.
 */
#include "cad/model/table/grd_interior.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name, angle and spacing each pattern is expected to give.
struct HatchCase {
  std::int32_t pattern;
  const char* name;
  double angle;
  double spacing;
};

// The angles are the decimal constants of the pattern table, compared exactly.
const HatchCase kHatchCases[] = {
    {-4166, "PLAST", 1.5707963267949, 4},  {-4162, "PLAST", 0.78539816339745, 4},
    {-4128, "PLAST", 0, 4},                {-4126, "DOTS", 0, 2},
    {-4125, "DOTS", 0, 3},                 {-4124, "DOTS", 0, 4},
    {-4121, "PLAST", 5.49778714378215, 4}, {9, "NET", 0.78539816339745, 3},
    {10, "DOTS", 0, 2},                    {11, "LINE", 0, 3},
    {12, "LINE", 1.5707963267949, 3},      {13, "LINE", 5.49778714378215, 3},
    {14, "LINE", 0.78539816339745, 3},     {15, "NET", 0, 4},
    {16, "NET", 0.78539816339745, 3},      {17, "DOTS", 0, 5},
    {18, "DOTS", 0, 8},
};

TEST(HatchPatternTest, EveryPatternOfTheTableSetsItsHatch) {
  // The count guards the table, so a row that goes missing makes the test fail.
  ASSERT_EQ(std::size(kHatchCases), 17u);
  for (const HatchCase& c : kHatchCases) {
    CGrdInterior interior;
    interior.SetHatchPattern(c.pattern, 0x0A0B0C);
    EXPECT_EQ(interior.hatchName, c.name) << c.pattern;
    EXPECT_EQ(interior.hatchAngle, c.angle) << c.pattern;
    EXPECT_EQ(interior.hatchSpacing, c.spacing) << c.pattern;
    EXPECT_EQ(interior.patternColor, 0x0A0B0C) << c.pattern;
  }
}

TEST(HatchPatternTest, OtherPatternsEmptyTheNameAndKeepTheRest) {
  for (std::int32_t pattern : {xlPatternSolid, xlPatternNone, xlPatternAutomatic, 0, 19, -4127}) {
    CGrdInterior fresh;
    fresh.SetHatchPattern(pattern, 0x0000FF);
    EXPECT_EQ(fresh.hatchName, "") << pattern;
    // A fresh interior has spacing 1, angle 10 and colour 0, and an unlisted pattern keeps them.
    EXPECT_EQ(fresh.hatchSpacing, 1.0) << pattern;
    EXPECT_EQ(fresh.hatchAngle, 10.0) << pattern;
    EXPECT_EQ(fresh.patternColor, 0) << pattern;

    CGrdInterior hatched;
    hatched.SetHatchPattern(xlPatternLightDown, 0x112233);
    // After xlPatternLightDown, an unlisted pattern empties only the name. Spacing 3, the angle
    // and colour 0x112233 stay from the earlier call.
    hatched.SetHatchPattern(pattern, 0x0000FF);
    EXPECT_EQ(hatched.hatchName, "") << pattern;
    EXPECT_EQ(hatched.hatchSpacing, 3.0) << pattern;
    EXPECT_EQ(hatched.hatchAngle, 5.49778714378215) << pattern;
    EXPECT_EQ(hatched.patternColor, 0x112233) << pattern;
  }
}

struct ColorCase {
  std::int32_t index;
  std::int32_t rgb;
  std::int32_t color;
};

// Indexes 3 and 0 take the given colour. xlColorIndexNone and xlColorIndexAutomatic keep the
// preset 0x123456.
const ColorCase kColorCases[] = {
    {3, 0x0000FF, 0x0000FF},
    {0, 0x00FF00, 0x00FF00},
    {xlColorIndexNone, 0x00FF00, 0x123456},
    {xlColorIndexAutomatic, 0xFFFFFF, 0x123456},
};

TEST(InteriorColorTest, OnlyARealColorIndexChangesTheColor) {
  for (const ColorCase& c : kColorCases) {
    CGrdInterior interior;
    interior.color = 0x123456;
    interior.SetColor(c.index, c.rgb);
    // The index is stored whether or not the colour changes.
    EXPECT_EQ(interior.colorIndex, c.index);
    EXPECT_EQ(interior.color, c.color) << c.index;
  }
}

}  // namespace
