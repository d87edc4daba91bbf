/*
 * Tests the color table, working units and string-to-number parsing of a design file. Color
 * lookups read a 256-entry table that is saved with the file and restored when it is reopened.
 * Working units set how many sub-units and storage units make one master unit, and the conversions
 * follow from that. Parsing accepts only plain decimal numbers, whatever the process locale is.
 */
#include <gtest/gtest.h>

#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"
#include "platform/cad/units.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/machine_fixture.h"

namespace {

class UnitsColorsTest : public gridora::testing::MachineTest {};

TEST_F(UnitsColorsTest, DefaultColorTableAndLookup) {
  struct Case {
    UInt32 index;
    RGBColorDef rgb;
  };
  // Expected entries of the default table at a few sample indexes, including both ends of the
  // range.
  const Case cases[] = {{0, {255, 255, 255}}, {1, {0, 0, 255}},   {3, {255, 0, 0}},
                        {10, {0, 0, 0}},      {11, {0, 0, 51}},   {225, {255, 255, 255}},
                        {226, {8, 8, 8}},     {254, {232, 232, 232}}, {255, {0, 0, 0}}};
  for (const Case& c : cases) {
    RGBColorDef rgb;
    ASSERT_EQ(mdlColor_elementColorToRGB(&rgb, c.index, nullptr), SUCCESS) << c.index;
    EXPECT_EQ(rgb, c.rgb) << c.index;
  }
  RGBColorDef untouched{1, 2, 3};
  // 256 is one past the table, and COLOR_BYLEVEL has no fixed color. Both fail and leave the
  // output as it was.
  EXPECT_EQ(mdlColor_elementColorToRGB(&untouched, 256, nullptr), ERROR);
  EXPECT_EQ(mdlColor_elementColorToRGB(&untouched, COLOR_BYLEVEL, nullptr), ERROR);
  EXPECT_EQ(untouched, (RGBColorDef{1, 2, 3}));
}

TEST_F(UnitsColorsTest, ColorTableIsSetAndSavedWithTheFile) {
  RGBColorDef table[256];
  ASSERT_EQ(mdlColor_getColorTable(table, nullptr), SUCCESS);
  table[7] = {1, 2, 3};
  ASSERT_EQ(mdlColor_setColorTable(table, nullptr), SUCCESS);
  // The file must be saved before the new file replaces the table. Otherwise reopening could not
  // bring the edited entry back.
  ASSERT_EQ(plat::cad::SaveDesignFileAs("C:\\Drawings\\colours.dgn"), SUCCESS);
  plat::cad::NewDesignFile("C:\\Drawings\\x.dgn");
  RGBColorDef rgb;
  mdlColor_elementColorToRGB(&rgb, 7, nullptr);
  // A new file starts from the default table, so entry 7 no longer holds the edited value.
  EXPECT_EQ(rgb, (RGBColorDef{0, 255, 255}));
  ASSERT_EQ(plat::cad::OpenDesignFile("C:\\Drawings\\colours.dgn"), SUCCESS);
  mdlColor_elementColorToRGB(&rgb, 7, nullptr);
  EXPECT_EQ(rgb, (RGBColorDef{1, 2, 3}));
}

TEST_F(UnitsColorsTest, WorkingUnitsAndConversions) {
  EXPECT_DOUBLE_EQ(mdlModelRef_getSubPerMaster(nullptr), 1000);
  double uors = 0, master = 0;
  ASSERT_EQ(mdlCnv_masterUnitsToUors(&uors, 2.5, nullptr), SUCCESS);
  // By default 2.5 master units convert to 25000, so one master unit is 10000.
  EXPECT_DOUBLE_EQ(uors, 25000);
  ASSERT_EQ(mdlCnv_uorsToMasterUnits(&master, 25000, nullptr), SUCCESS);
  EXPECT_DOUBLE_EQ(master, 2.5);

  UnitDefinition feet, inches, meters;
  ASSERT_EQ(mdlUnits_getStandard(&feet, STANDARDUNIT_FEET), SUCCESS);
  ASSERT_EQ(mdlUnits_getStandard(&inches, STANDARDUNIT_INCHES), SUCCESS);
  ASSERT_EQ(mdlModelRef_getMasterUnit(nullptr, &meters), SUCCESS);
  double out = 0;
  ASSERT_EQ(mdlUnits_convertDistance(&out, 1.5, &feet, &meters), SUCCESS);
  // 1.5 ft x 0.3048 m/ft = 0.4572 m, which confirms that the default master unit is the meter.
  EXPECT_DOUBLE_EQ(out, 0.4572);
  ASSERT_EQ(mdlUnits_convertDistance(&out, 1, &feet, &inches), SUCCESS);
  EXPECT_DOUBLE_EQ(out, 12);
  UnitDefinition marker{};
  marker.numerator = 77;
  // An unknown unit number fails and leaves the output untouched.
  EXPECT_EQ(mdlUnits_getStandard(&marker, 4711), ERROR);
  EXPECT_EQ(marker.numerator, 77);

  // A model in feet and inches: 12 sub-units per master unit.
  ASSERT_EQ(mdlModelRef_setWorkingUnits(nullptr, &feet, &inches, 1200), SUCCESS);
  EXPECT_DOUBLE_EQ(mdlModelRef_getSubPerMaster(nullptr), 12);
  UnitDefinition broken = inches;
  broken.denominator = 0;
  // A zero denominator and a zero third argument are both refused.
  EXPECT_EQ(mdlModelRef_setWorkingUnits(nullptr, &feet, &broken, 1200), ERROR);
  EXPECT_EQ(mdlModelRef_setWorkingUnits(nullptr, &feet, &inches, 0), ERROR);
}

TEST_F(UnitsColorsTest, StringToValueReadsDecimalNumbersOnly) {
  struct Case {
    const char* text;
    int status;
    double value;
  };
  // Surrounding blanks, an exponent and a leading point are accepted. Unit marks, hex, inf, two
  // numbers and out-of-range values are refused. The preset -1 stays whenever parsing fails.
  const Case cases[] = {{"2", SUCCESS, 2},      {" 1.5 ", SUCCESS, 1.5}, {"-3e2", SUCCESS, -300},
                        {".5", SUCCESS, 0.5},   {"", ERROR, -1},         {"  ", ERROR, -1},
                        {"1'", ERROR, -1},      {"0x10", ERROR, -1},     {"inf", ERROR, -1},
                        {"1 2", ERROR, -1},     {"1e999", ERROR, -1}};
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(mdlString_toValue(&value, c.text, nullptr), c.status) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

// The design's numbers are written with a decimal point whatever the user's
// locale, so a decimal-comma user reads "1.5" as 1.5, not as an error.
TEST_F(UnitsColorsTest, StringToValueIgnoresTheUserLocale) {
  // The locale object switches to a decimal-comma locale for this scope; without one available,
  // the test is skipped.
  gridora::testing::DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  double value = -1;
  EXPECT_EQ(mdlString_toValue(&value, " 12.5 ", nullptr), SUCCESS);
  EXPECT_DOUBLE_EQ(value, 12.5);
  // A leading plus sign is accepted.
  EXPECT_EQ(mdlString_toValue(&value, "+0.25", nullptr), SUCCESS);
  EXPECT_DOUBLE_EQ(value, 0.25);
  value = -1;
  // Under this locale, a comma is still not taken as a decimal mark, and the value stays at its
  // preset -1.
  EXPECT_EQ(mdlString_toValue(&value, "12,5", nullptr), ERROR);
  EXPECT_DOUBLE_EQ(value, -1);
}

}  // namespace
