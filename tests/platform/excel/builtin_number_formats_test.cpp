/*
 * Checks the built-in number format ids against the formatter. Each listed id must render a sample
 * value to a fixed text, and ids outside 0 to 49 have no code. Id 14's code follows the user's
 * short date picture, which is set through the machine fixture; a machine reset brings back
 * m/d/yyyy.
 */
#include "platform/excel/builtin_number_formats.h"

#include <gtest/gtest.h>

#include "platform/excel/number_format.h"
#include "platform/win/time.h"
#include "tests/support/machine_fixture.h"

namespace {

using plat::xl::BuiltInNumberFormat;
using plat::xl::FormatNumber;

class BuiltInNumberFormatTest : public gridora::testing::MachineTest {};

TEST_F(BuiltInNumberFormatTest, IdsRenderAsTheirCodes) {
  struct Case {
    int id;
    double value;
    const char* text;
  };
  // The sample values trace the codes. 45292 is 1 January 2024, and 0.75 of a day is 18:00.
  // 90/86400 is 90 seconds, shown as 01:30, and 1.5 days under id 46 is 36 hours.
  const Case cases[] = {
      {0, 1234.5, "1234.5"},     {1, 1234.5, "1235"},          {2, 0.125, "0.13"},
      {3, 1234567, "1,234,567"}, {4, -1234.5, "-1,234.50"},    {5, -1234, "($1,234)"},
      {7, 1234.5, "$1,234.50 "}, {9, 0.5, "50%"},              {10, 0.12345, "12.35%"},
      {11, 12345, "1.23E+04"},   {12, 0.25, " 1/4"},           {13, 3.14159265, "3 14/99"},
      {14, 45292, "1/1/2024"},   {15, 45292, "1-Jan-24"},      {16, 45292, "1-Jan"},
      {17, 45292, "Jan-24"},     {18, 0.75, "6:00 PM"},        {19, 0.75, "6:00:00 PM"},
      {20, 0.75, "18:00"},       {21, 0.75, "18:00:00"},       {22, 45292.75, "1/1/2024 18:00"},
      {30, 1.5, "1.5"},          {37, -1234, "(1,234)"},       {39, 1234.5, "1,234.50"},
      {45, 90 / 86400.0, "01:30"}, {46, 1.5, "36:00:00"},      {47, 90.26 / 86400, "0130.3"},
      {48, 12345, "12.3E+3"},    {49, 12, "12"},
  };
  for (const Case& c : cases) {
    const auto code = BuiltInNumberFormat(c.id);
    ASSERT_TRUE(code.has_value()) << c.id;
    EXPECT_EQ(FormatNumber(c.value, *code).text, c.text) << "id " << c.id << ": " << *code;
  }
  // Id 38 is checked for the colour it gives a negative value rather than for its text.
  EXPECT_EQ(FormatNumber(-1, *BuiltInNumberFormat(38)).colorIndex, 3);
}

TEST_F(BuiltInNumberFormatTest, OnlyIdsZeroToFortyNineAreBuiltIn) {
  EXPECT_EQ(BuiltInNumberFormat(0), "General");
  EXPECT_EQ(BuiltInNumberFormat(49), "@");
  EXPECT_EQ(BuiltInNumberFormat(50), std::nullopt);
  EXPECT_EQ(BuiltInNumberFormat(-1), std::nullopt);
}

TEST_F(BuiltInNumberFormatTest, ShortDateIdsFollowTheUserShortDateFormat) {
  EXPECT_EQ(BuiltInNumberFormat(14), "m/d/yyyy");
  EXPECT_EQ(BuiltInNumberFormat(22), "m/d/yyyy h:mm");
  struct Case {
    const char* picture;
    const char* code;
    const char* text;  // of 1 January 2024
  };
  // Windows pictures convert to Excel codes: MM becomes mm, a quoted 'de' becomes a double-quoted
  // literal, and a bare = is escaped with a backslash.
  const Case cases[] = {
      {"dd.MM.yyyy", "dd.mm.yyyy", "01.01.2024"},
      {"d/M/yy", "d/m/yy", "1/1/24"},
      {"yyyy-MM-dd", "yyyy-mm-dd", "2024-01-01"},
      {"d. MMMM yyyy", "d. mmmm yyyy", "1. January 2024"},
      {"dd 'de' MMMM", "dd \"de\" mmmm", "01 de January"},
      {"yyyy\xE5\xB9\xB4M\xE6\x9C\x88", "yyyy\xE5\xB9\xB4m\xE6\x9C\x88", "2024\xE5\xB9\xB4" "1\xE6\x9C\x88"},
      {"dd=MM", "dd\\=mm", "01=01"},
  };
  for (const Case& c : cases) {
    plat::SetUserDateTimeFormat(c.picture, nullptr);
    EXPECT_EQ(BuiltInNumberFormat(14), c.code) << c.picture;
    EXPECT_EQ(FormatNumber(45292, *BuiltInNumberFormat(14)).text, c.text) << c.picture;
  }
}

TEST_F(BuiltInNumberFormatTest, AMachineResetRestoresTheDefaultShortDate) {
  plat::SetUserDateTimeFormat("dd.MM.yyyy", nullptr);
  plat::ResetMachine(plat::CurrentMachine());
  EXPECT_EQ(BuiltInNumberFormat(14), "m/d/yyyy");
}

}  // namespace
