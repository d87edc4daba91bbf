#include "cad/model/options/registry_reals.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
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

struct ParseCase {
  const char* text;
  double value;
};

const ParseCase kParseCases[] = {
    {"2.5", 2.5},   {"  7", 7.0},   {"1e+06", 1e6}, {"-0.25", -0.25}, {"+3", 3.0},
    {"", 0.0},      {"abc", 0.0},   {"12abc", 12.0}, {"2,5", 2.0},   {"+-1", 0.0},
};

TEST(RegistryRealsTest, ParsesAsStrtodInTheCLocale) {
  for (const ParseCase& c : kParseCases) EXPECT_EQ(ParseRegistryReal(c.text), c.value) << c.text;
}

// Switches the C library to a German locale (decimal comma), compiling one
// into a temporary folder when the system has none installed.
bool SwitchToDecimalCommaLocale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "gridora-test-locales";
  std::filesystem::create_directories(folder);
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / "de_DE.UTF-8"))
    return false;
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// A user whose locale writes a decimal comma must neither write nor misread
// "2,5": the registry holds C-locale text.
TEST(RegistryRealsTest, IgnoresTheUserLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!SwitchToDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma available";
  char localeText[16];
  std::snprintf(localeText, sizeof localeText, "%g", 2.5);
  ASSERT_STREQ(localeText, "2,5");  // the locale really is in effect
  const std::string written = FormatRegistryReal(2.5);
  const double read = ParseRegistryReal("2.5");
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(written, "2.5");
  EXPECT_EQ(read, 2.5);
}

// The options written and read back by a user with a decimal comma stay
// C-locale text in the registry, so the add-in and other users read them alike.
class RegistryRealsLocaleTest : public gridora::testing::MachineTest {
 protected:
  void TearDown() override {
    std::setlocale(LC_ALL, previous_.c_str());
    SetCurrentSetup(nullptr);
    FuncState = kFuncStateCreate;
    MachineTest::TearDown();
  }
  std::string previous_ = std::setlocale(LC_ALL, nullptr);
};

TEST_F(RegistryRealsLocaleTest, OptionsRoundTripUnderADecimalCommaLocale) {
  if (!SwitchToDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma available";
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
