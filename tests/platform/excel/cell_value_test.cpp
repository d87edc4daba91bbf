/*
 * Tests how a numeric cell becomes an automation VARIANT. ClassifyNumberFormat sorts a format code
 * into date, currency or plain number. NumberCellValue then gives VT_DATE, VT_CY or VT_R8 by that
 * category and the workbook's date system. It keeps a double wherever the date or currency form
 * cannot hold the value.
 */
#include "platform/excel/cell_value.h"

#include <gtest/gtest.h>

#include "platform/com/variant_convert.h"
#include "platform/excel/builtin_number_formats.h"
#include "platform/excel/number_format.h"

namespace {

using plat::xl::ClassifyNumberFormat;
using plat::xl::NumberCategory;
using plat::xl::NumberCellValue;

TEST(CellValueTest, FormatsClassifyAsDateCurrencyOrNumber) {
  struct Case {
    const char* code;
    NumberCategory category;
  };
  // A currency sign counts when it is quoted, escaped or inside a [$...] tag. A [$-409] locale tag
  // alone, a quoted word, or a sign only in the text section leaves a plain number, and an unknown
  // bracket tag keeps a date code from being a date.
  const Case cases[] = {
      {"m/d/yyyy", NumberCategory::kDate},
      {"h:mm", NumberCategory::kDate},
      {"[h]:mm:ss", NumberCategory::kDate},
      {"[$-409]mmmm d, yyyy", NumberCategory::kDate},
      {"\"$\"#,##0.00", NumberCategory::kCurrency},
      {"$#,##0", NumberCategory::kCurrency},
      {"\\$0", NumberCategory::kCurrency},
      {"#,##0.00 [$\xE2\x82\xAC-407]", NumberCategory::kCurrency},
      {"0.00 \"\xC2\xA3\"", NumberCategory::kCurrency},
      {"0;[Red]\"$\"0", NumberCategory::kCurrency},
      {"[$-409]0.00", NumberCategory::kNumber},
      {"0 \"USD\"", NumberCategory::kNumber},
      {"_($* 0_)", NumberCategory::kCurrency},
      {"_(* 0_)", NumberCategory::kNumber},
      {"0.00", NumberCategory::kNumber},
      {"General", NumberCategory::kNumber},
      {"@", NumberCategory::kNumber},
      {"0;0;0;\"$\"@", NumberCategory::kNumber},
      {"[Foo]m/d/yyyy", NumberCategory::kNumber},
  };
  // Stderr is captured and discarded around the loop, so whatever the classifier prints for these
  // codes stays out of the test output.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(ClassifyNumberFormat(c.code), c.category) << c.code;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ClassifyNumberFormat(*plat::xl::BuiltInNumberFormat(44)), NumberCategory::kCurrency);
  EXPECT_EQ(ClassifyNumberFormat(*plat::xl::BuiltInNumberFormat(43)), NumberCategory::kNumber);
}

// A date value is the day the cell shows: its text as an automation date
// equals the cell's text under "m/d/yyyy".
TEST(CellValueTest, DateValuesNameTheDayTheCellShows) {
  struct Case {
    double serial;
    bool date1904;
  };
  // Serials 59 and 61 lie on either side of 60, the 1900 system's nonexistent 29 February. 2958465
  // (1900 system) and 2957003 (1904 system) are the last days accepted, and 0 is a valid day in
  // the 1904 system.
  const Case cases[] = {{1, false}, {59, false}, {61, false}, {45292, false}, {2958465, false},
                        {0, true},  {1, true},   {45292, true}, {2957003, true}};
  for (const Case& c : cases) {
    const VARIANT value = NumberCellValue(c.serial, NumberCategory::kDate, c.date1904);
    ASSERT_EQ(value.vt, VT_DATE) << c.serial;
    EXPECT_EQ(plat::FormatVariantDate(value.date), plat::xl::FormatNumber(c.serial, "m/d/yyyy", c.date1904).text)
        << c.serial << (c.date1904 ? " (1904)" : "");
  }
  EXPECT_DOUBLE_EQ(NumberCellValue(0.25, NumberCategory::kDate, false).date, 0.25);  // a time alone
  EXPECT_DOUBLE_EQ(NumberCellValue(45292.75, NumberCategory::kDate, false).date, 45292.75);
}

TEST(CellValueTest, ValuesWithoutADateOrOutsideCurrencyStayDoubles) {
  struct Case {
    double value;
    NumberCategory category;
    bool date1904;
  };
  // 60 and 60.5 fall on that missing day, negatives come before the first day, and one past each
  // system's last day stays a double too. 1e15 is beyond what CY can hold.
  const Case cases[] = {
      {60, NumberCategory::kDate, false},        {60.5, NumberCategory::kDate, false},
      {-1, NumberCategory::kDate, false},        {-1, NumberCategory::kDate, true},
      {2958466, NumberCategory::kDate, false},   {2957004, NumberCategory::kDate, true},
      {1e15, NumberCategory::kCurrency, false},  {3.5, NumberCategory::kNumber, false},
  };
  for (const Case& c : cases) {
    const VARIANT value = NumberCellValue(c.value, c.category, c.date1904);
    EXPECT_EQ(value.vt, VT_R8) << c.value;
    EXPECT_EQ(value.dblVal, c.value);
  }
}

TEST(CellValueTest, CurrencyValuesAreScaledByTenThousand) {
  const VARIANT value = NumberCellValue(-1234.56789, NumberCategory::kCurrency, false);
  ASSERT_EQ(value.vt, VT_CY);
  // -1234.56789 times 10000 is -12345678.9, which rounds to -12345679.
  EXPECT_EQ(value.cyVal.int64, -12345679);
}

}  // namespace
