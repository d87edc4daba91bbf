#include "common/registry_reals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/machine_fixture.h"

namespace {

struct FormatCase {
  double value;
  const char* text;
};

const FormatCase kFormatCases[] = {
    {0.0, "0"},        {1.0, "1"},         {0.9, "0.9"},         {2.5, "2.5"},
    {-45.0, "-45"},    {1e6, "1e+06"},     {123456.0, "123456"}, {1234567.0, "1.23457e+06"},
    {0.0001, "0.0001"}, {0.00001, "1e-05"}, {1.0 / 3.0, "0.333333"},
};

TEST(RegistryRealsTest, FormatsAsPercentG) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(FormatRegistryReal(c.value), c.text) << c.value;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", c.value);
    EXPECT_EQ(FormatRegistryReal(c.value), expected) << c.value;
  }
}

// "%f" as the split key stores corners: six decimals, never an exponent.
TEST(RegistryRealsTest, FixedFormIsPercentF) {
  const double values[] = {0.0, 5.0, -30.0, 2.25, 1.0 / 3.0, -0.0000004, 1e20, 1.7976931348623157e308};
  for (const double value : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", value);
    EXPECT_EQ(FormatFixedReal(value), expected) << value;
  }
}

struct RealParseCase {
  const char* text;
  double value;
};

const RealParseCase kParseCases[] = {
    {"2.5", 2.5},   {"  7", 7.0},   {"1e+06", 1e6}, {"-0.25", -0.25}, {"+3", 3.0},
    {"", 0.0},      {"abc", 0.0},   {"12abc", 12.0}, {"2,5", 2.0},   {"+-1", 0.0},
};

TEST(RegistryRealsTest, ParsesAsStrtodInTheCLocale) {
  for (const RealParseCase& c : kParseCases) EXPECT_EQ(ParseRegistryReal(c.text), c.value) << c.text;
}

using gridora::testing::DecimalCommaLocale;

// A user whose locale writes a decimal comma must neither write nor misread
// "2,5": the registry holds C-locale text.
TEST(RegistryRealsTest, IgnoresTheUserLocale) {
  DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  EXPECT_EQ(FormatRegistryReal(2.5), "2.5");
  EXPECT_EQ(FormatFixedReal(-2.5), "-2.500000");
  EXPECT_EQ(ParseRegistryReal("2.5"), 2.5);
}

// The options written and read back by a user with a decimal comma stay
// C-locale text in the registry, so the add-in and other users read them alike.
class RegistryRealsLocaleTest : public gridora::testing::MachineTest {
 protected:
  void TearDown() override {
    SetCurrentSetup(nullptr);
    FuncState = kFuncStateCreate;
    MachineTest::TearDown();
  }
};

TEST_F(RegistryRealsLocaleTest, OptionsRoundTripUnderADecimalCommaLocale) {
  DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  SetOptionsRegistryRoot();
  GridoraSetup saved;
  saved.cellDrawingUnits = 2.5;
  saved.fontExcelPoints = 0.75;
  SetCurrentSetup(&saved);
  FuncState = kFuncStateEdit;
  SaveOptionsToRegistry(nullptr);
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "CellDrawingUnits", ""), "2.5");
  GridoraSetup loaded;
  SetCurrentSetup(&loaded);
  LoadOptions();
  EXPECT_EQ(loaded.cellDrawingUnits, 2.5);
  EXPECT_EQ(loaded.fontExcelPoints, 0.75);
}

}  // namespace
