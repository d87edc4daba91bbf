/*
 * Tests the number-format renderer through two entry points. FormatNumber reads a code and renders
 * one value, with an optional 1904 date system. NumberFormat reads a code once and then renders
 * many values through Format, FormatText and FormatFitting. Each result carries the shown text and
 * a separate colorIndex, and a code the reader rejects reports Malformed() and renders as General.
 * Malformed and overlong codes are logged to stderr once per distinct code, which is why those
 * tests capture stderr.
 */
#include "platform/excel/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/machine_fixture.h"

namespace {

using plat::xl::FormatNumber;
using plat::xl::NumberFormat;

struct FormatCase {
  const char* code;
  double value;
  const char* text;
};

// Checks only the text of each result; date1904 is false unless a test passes true, which only the
// 1904 test does.
void ExpectTexts(const std::vector<FormatCase>& cases, bool date1904 = false) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.code, date1904).text, c.text) << "code " << c.code << ", value " << c.value;
  }
}

// General fits a number into eleven characters. 123456789012 has twelve digits, so it turns
// scientific with six significant digits. 99999999999.6 rounds to twelve digits and so shows as
// 1E+11. A three-digit exponent leaves room for one fewer digit (1.2346E+100). An empty code and a
// lower-case "general" are General too.
TEST(NumberFormatTest, GeneralShowsElevenCharactersThenScientific) {
  ExpectTexts({
      {"General", 0, "0"},
      {"General", -1, "-1"},
      {"General", 0.1 + 0.2, "0.3"},
      {"General", 1.0 / 3, "0.333333333"},
      {"General", -2.0 / 3, "-0.666666667"},
      {"General", 12345678901, "12345678901"},
      {"General", 123456789012, "1.23457E+11"},
      {"General", -123456789012, "-1.23457E+11"},
      {"General", 99999999999.6, "1E+11"},
      {"General", 1234567890.12, "1234567890"},
      {"General", 123.456789012, "123.456789"},
      {"General", 0.0001234567, "0.000123457"},
      {"General", 0.00001, "0.00001"},
      {"General", 1.23456789e-5, "1.23457E-05"},
      {"General", 1e-10, "1E-10"},
      {"General", 1.23456789e100, "1.2346E+100"},
      {"General", 2.675, "2.675"},
      {"", 42.5, "42.5"},
      {"general", 7, "7"},
  });
}

// The fifteen digits a value keeps, shown whole: values whose shortest
// form has fifteen digits or fewer, values that need sixteen or seventeen,
// the smallest and largest doubles, and the edges of a power of ten.
TEST(NumberFormatTest, AValueKeepsItsFifteenDigitsRoundedFromItsExactValue) {
  // One digit before the point and fourteen after show all fifteen significant digits the
  // formatter keeps, so each expected text is exactly those digits.
  constexpr const char* kAll = "0.00000000000000E+00";
  ExpectTexts({
      {kAll, 2.675, "2.67500000000000E+00"},
      {kAll, 1.0 / 3, "3.33333333333333E-01"},
      {kAll, 2.0 / 3, "6.66666666666667E-01"},
      {kAll, 0.1 + 0.2, "3.00000000000000E-01"},              // shortest 0.30000000000000004
      {kAll, 123456789012345.67, "1.23456789012346E+14"},      // seventeen digits
      {kAll, 999999999999999.9, "1.00000000000000E+15"},       // rounds into the next power of ten
      {kAll, 99999999999999.98, "1.00000000000000E+14"},
      {kAll, 1e15, "1.00000000000000E+15"},
      {kAll, 0.000123456789012345, "1.23456789012345E-04"},
      {kAll, 9007199254740993.0, "9.00719925474099E+15"},       // 2^53 + 1 is 2^53
      {kAll, std::numeric_limits<double>::min(), "2.22507385850720E-308"},
      {kAll, std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {kAll, 1e-310, "9.99999999999997E-311"},                // below the normal doubles
      {kAll, std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {kAll, -5e-324, "-4.94065645841247E-324"},
      {"General", 0.1 + 0.2, "0.3"},
      {"General", 1e-310, "1E-310"},
      {"General", 123456789012345.67, "1.23457E+14"},
  });
}

// Values with a few decimals take a shorter way to their fifteen digits than
// other values; both must give what printf's "%.14E" gives.
TEST(NumberFormatTest, ShortDecimalsKeepTheSameFifteenDigits) {
  // Every value here is checked against snprintf's "%.14E", which rounds the exact binary value;
  // the same code kAll is used so the two texts can be compared character for character, exponent
  // included.
  constexpr const char* kAll = "0.00000000000000E+00";
  std::vector<double> values = {999999999999999.0, 99999999999999.9, 100000000000000.0, 0.000001, 0.0000001,
                                1234.5, 0.1, 0.7, 1.1, 4.35, 0.29, 1e-6, 5e-7, 123456.789012, 9.999999,
                                0.3000000000000001, 1.0000000000000002, 8.000001, 562949953421311.9};
  // For each step, k runs 1, 38, ..., 2998 (82 values), and each multiple is built twice, once by
  // multiplying by the step and once by dividing by its reciprocal.
  for (const double step : {0.1, 0.01, 0.001, 1e-4, 1e-5, 1e-6, 1e-7}) {
    for (int k = 1; k < 3000; k += 37) values.push_back(k * step);
    for (int k = 1; k < 3000; k += 37) values.push_back(k / (1 / step));
  }
  // Six mantissas times each power of ten from 1e-8 to 1e15 add 144 values spread over the
  // magnitudes.
  for (int power = -8; power < 16; ++power) {
    const double unit = std::pow(10.0, power);
    for (const double mantissa : {1.0, 1.5, 2.675, 9.99999999999999, 1.0 / 3, 7.25}) values.push_back(mantissa * unit);
  }
  for (const double value : values) {
    // Both signs are checked, so a negative value must give the same digits behind a leading '-'.
    for (const double signedValue : {value, -value}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.14E", signedValue);
      EXPECT_EQ(FormatNumber(signedValue, kAll, false).text, expected) << signedValue;
    }
  }
}

// "0" always writes a digit, "#" writes none for a zero digit, and "?" writes a space. Halves
// round away from zero on the value's fifteen digits: 2.675 and 1.005 are stored just below the
// halfway point yet give 2.68 and 1.01. Past fifteen significant digits the integer part shows
// zeros (…012,346,000). A negative value rounding to zero keeps its sign ("-0").
TEST(NumberFormatTest, DigitPlaceholdersRoundHalfAwayOnFifteenDigits) {
  ExpectTexts({
      {"0", 1234.5, "1235"},
      {"0", 2.5, "3"},
      {"0", -0.4, "-0"},
      {"0.00", 2.675, "2.68"},
      {"0.00", 1.005, "1.01"},
      {"00000", 42, "00042"},
      {"#", 0, ""},
      {"#.##", 0, "."},
      {"0.#", 5, "5."},
      {"0.0#", 1.5, "1.5"},
      {"0.0#", 1.234, "1.23"},
      {"??.??", 1.5, " 1.5 "},
      {".00", 0.5, ".50"},
      {".00", 12.5, "12.50"},
      {"000-00-0000", 123456789, "123-45-6789"},
      {"0", 1e20, "100000000000000000000"},
      {"#,##0", 123456789012345678.0, "123,456,789,012,346,000"},
  });
}

// A comma between digit placeholders groups thousands, while each trailing comma divides by 1000:
// 1234567 under "#,##0," is 1234.567, shown as 1,235, and under "0.0,," is 1.234567, shown as 1.2.
// Each % multiplies by 100 and is printed, so 0.5 under "0%%" is 5000%%.
TEST(NumberFormatTest, ThousandsScalingAndPercent) {
  ExpectTexts({
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0", 0, "0"},
      {"#,##0.00", -1234.567, "-1,234.57"},
      {"0,000", 5, "0,005"},
      {"#,##0,", 1234567, "1,235"},
      {"0.0,,", 1234567, "1.2"},
      {"#,##0,\"K\"", 15300, "15K"},
      {"0%", 0.125, "13%"},
      {"0.00%", 0.0115, "1.15%"},
      {"0%%", 0.5, "5000%%"},
  });
}

// Quoted text, backslash escapes, '$' and parentheses print as written, and the minus goes before
// the literal ("-$1,234.50"). In [$…] brackets the text before the hyphen prints (the euro sign,
// "USD"), the part after the hyphen prints nothing, and [$-409] prints nothing at all.
TEST(NumberFormatTest, LiteralsEscapesCurrencyAndLocaleParts) {
  ExpectTexts({
      {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
      {"\"$\"#,##0.00", -1234.5, "-$1,234.50"},
      {"$#,##0", 12, "$12"},
      {"0 \"kg\"", 5, "5 kg"},
      {"0\\ \\k\\g", 5, "5 kg"},
      {"(0)", 5, "(5)"},
      {"#,##0.00 [$\xE2\x82\xAC-407]", 1234.5, "1,234.50 \xE2\x82\xAC"},
      {"[$-409]0.00", 1, "1.00"},
      {"[$USD] 0", 3, "USD 3"},
      {"0 \"\xC2\xB0\"C", 21, "21 \xC2\xB0" "C"},
  });
}

// The second section shows negatives without their sign, the third shows zero, and an empty
// section shows nothing. Bracketed conditions choose the section instead: 1500 meets [>=1000] and
// scales to 1.5, shown as 2K. When no section admits the value, as 3 under [=1] and [=2], it shows
// as General.
TEST(NumberFormatTest, SectionsForNegativeZeroAndConditions) {
  ExpectTexts({
      {"0.00;(0.00)", -5, "(5.00)"},
      {"0.00;(0.00)", 5, "5.00"},
      {"0.00;(0.00)", 0, "0.00"},
      {"0;-0;\"zero\"", 0, "zero"},
      {"0;-0;\"zero\"", -3, "-3"},
      {"0;\"neg\"", -1, "neg"},
      {"0;;", -3, ""},
      {"0;;", 0, ""},
      {";;;", 5, ""},
      {"[<100]\"small\";\"big\"", 50, "small"},
      {"[<100]\"small\";\"big\"", 150, "big"},
      {"[>=1000]#,##0,\"K\";0", 1500, "2K"},
      {"[>=1000]#,##0,\"K\";0", 999, "999"},
      {"[>=1000]#,##0,\"K\";0", -5, "-5"},
      {"[>100]0;[<0]0.0;\"other\"", -5, "5.0"},
      {"[>100]0;[<0]0.0;\"other\"", 50, "other"},
      {"[=1]\"one\";[=2]\"two\"", 3, "3"},  // no section admits it: General
      {"[Red][<=100];[Blue][>100]", 150, "150"},
  });
}

// A code with no colour reports index 0. The chosen section decides the colour: Red is 3, Blue 5,
// Magenta 7, and [colorN] gives N.
TEST(NumberFormatTest, ColoursAreReportedApartFromTheText) {
  struct ColourCase {
    const char* code;
    double value;
    const char* text;
    int colorIndex;
  };
  const ColourCase cases[] = {
      {"0;[Red]0", -5, "5", 3},
      {"0;[Red]0", 5, "5", 0},
      {"[Blue]0.0", 1, "1.0", 5},
      {"[color10]0", 1, "1", 10},
      {"[Red][<=100];[Blue][>100]", 50, "50", 3},
      {"[Red][<=100];[Blue][>100]", 150, "150", 5},
      {"[Magenta]\"x\"", 1, "x", 7},
  };
  for (const ColourCase& c : cases) {
    const plat::xl::FormattedText shown = FormatNumber(c.value, c.code);
    EXPECT_EQ(shown.text, c.text) << c.code;
    EXPECT_EQ(shown.colorIndex, c.colorIndex) << c.code;
  }
}

// FormatText puts the text at each @ ("@@" shows "abab"). A fourth section is used for text:
// "0;0;0;\"text\"" shows its literal and drops the value. A code with no text section shows the
// text unchanged, and "_(" leaves a space in place of "(".
TEST(NumberFormatTest, TextSectionsPlaceTheTextAtEachAt) {
  struct TextCase {
    const char* code;
    const char* value;
    const char* text;
  };
  const TextCase cases[] = {
      {"@", "abc", "abc"},
      {"\"Name: \"@", "Bob", "Name: Bob"},
      {"0;0;0;\"[\"@\"]\"", "x", "[x]"},
      {"0;0;0;\"text\"", "x", "text"},
      {"0.00", "abc", "abc"},
      {"0.00;@\" kg\"", "5", "5 kg"},
      {"@@", "ab", "abab"},
      {"_(@_)", "abc", " abc "},
  };
  for (const TextCase& c : cases) EXPECT_EQ(NumberFormat(c.code).FormatText(c.value).text, c.text) << c.code;
  // A text section reports its colour just as a number section does.
  EXPECT_EQ(NumberFormat("0;0;0;[Blue]@").FormatText("x").colorIndex, 5);
  // A number under a text-only code shows as General.
  EXPECT_EQ(FormatNumber(5.25, "@").text, "5.25");
}

// "E+" always writes the exponent's sign, while "E-" writes it only for negative exponents. With
// "##0" before the point the exponent is a multiple of three: 12345 shows as 12.3E+3, and 999999
// rounds to 1000.0E+3 and so becomes 1.0E+6. The exponent takes as many digits as it needs
// (E+300).
TEST(NumberFormatTest, ScientificAndEngineering) {
  ExpectTexts({
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E+00", 0.00012345, "1.23E-04"},
      {"0.00E+00", 0, "0.00E+00"},
      {"0.00E+00", 9.999, "1.00E+01"},
      {"0.00E-00", 12345, "1.23E04"},
      {"0.00E-00", 0.012345, "1.23E-02"},
      {"0.0E+0", -1234, "-1.2E+3"},
      {"0.00e+00", 5, "5.00e+00"},
      {"##0.0E+0", 12345, "12.3E+3"},
      {"##0.0E+0", 0.001234, "1.2E-3"},
      {"##0.0E+0", 999999, "1.0E+6"},
      {"0.0E+0", 1e300, "1.0E+300"},
  });
}

// "?" denominators pick the nearest fraction with that many digits: 0.3 is nearer 2/7 (0.2857)
// than 1/3, and 3.14159265 gives 14/99 with two digits and 16/113 with three. Without a whole part
// the fraction is improper (3/2). A whole result, including 0.99 rounding to 1, leaves spaces
// where the fraction would go. A fixed denominator rounds the numerator: 2.9 is 3.6/4, which
// becomes 4/4 and so 3.
TEST(NumberFormatTest, FractionsNearestOrFixedDenominator) {
  ExpectTexts({
      {"# ?/?", 1.5, "1 1/2"},
      {"# ?/?", 0.5, " 1/2"},
      {"# ?/?", -1.25, "-1 1/4"},
      {"# ?/?", 3, "3    "},
      {"# ?/?", 0, "0    "},
      {"# ?/?", 0.99, "1    "},
      {"# ?/?", 0.3, " 2/7"},
      {"# ?\?/??", 3.14159265, "3 14/99"},
      {"# ??\?/???", 3.14159265, "3  16/113"},
      {"# ?\?/??", 1.5, "1  1/2 "},
      {"?/?", 1.5, "3/2"},
      {"?/?", 0.333, "1/3"},
      {"?/?", 0.1, "1/9"},
      {"# ?/4", 2.75, "2 3/4"},
      {"# ?/4", 2.9, "3    "},
      {"?/8", 0.3, "2/8"},
      {"0/100", 0.5, "50/100"},
      {"# ?/?\" in\"", 2.5, "2 1/2 in"},
      {"#,### ?/?", 1234.5, "1,234 1/2"},
      {"#,### ?/?", 5.5, "5 1/2"},
  });
}

// 1e308 times 100 is past the largest double, and the expected text is the largest double's
// fifteen digits followed by zeros (309 digits), then spaces for the empty fraction and the
// percent sign.
TEST(NumberFormatTest, PercentSignsMayScaleAFractionPastTheLargestDouble) {
  const std::string largest = "179769313486232" + std::string(294, '0');
  EXPECT_EQ(FormatNumber(1e308, "# ?/?%").text, largest + "    %");
}

// In the 1900 system serial 0 shows as 1/0/1900, and 60 as 2/29/1900, a day the year 1900 did not
// have, so 61 is 3/1/1900. The weekdays of serials 1 and 61 follow that count. 2958465 is the last
// date (12/31/9999), a fraction of a day does not change the date, and "mmmmm" is the month's
// first letter.
TEST(NumberFormatTest, DatesAroundTheLeapDayOf1900) {
  ExpectTexts({
      {"m/d/yyyy", 0, "1/0/1900"},
      {"m/d/yyyy", 1, "1/1/1900"},
      {"m/d/yyyy", 59, "2/28/1900"},
      {"m/d/yyyy", 60, "2/29/1900"},
      {"m/d/yyyy", 61, "3/1/1900"},
      {"m/d/yyyy", 45292, "1/1/2024"},
      {"m/d/yyyy", 2958465, "12/31/9999"},
      {"mm/dd/yy", 45323.9, "02/01/24"},
      {"dddd, mmmm d, yyyy", 45292, "Monday, January 1, 2024"},
      {"dddd, mmmm d, yyyy", 1, "Sunday, January 1, 1900"},
      {"dddd, mmmm d, yyyy", 61, "Thursday, March 1, 1900"},
      {"dddd", 0, "Saturday"},
      {"ddd d mmm yy", 45292, "Mon 1 Jan 24"},
      {"mmmmm", 45292, "J"},
      {"yyyy-mm-dd hh:mm:ss", 45292.5, "2024-01-01 12:00:00"},
      {"d-mmm-yy", 45500, "27-Jul-24"},
  });
}

// Times come from the day's fraction times 86400 seconds. Without seconds in the code, "h:mm"
// truncates 10:29:40 to 10:29. 0.999999 of a day is 86399.91 s, which rounds to a whole day and
// shows 0:00:00. Bracketed units count elapsed totals, not clock time. Fractions of seconds round
// to the digits shown (1.26 s is 00:01.3).
TEST(NumberFormatTest, TimesTwelveHourElapsedAndFractionsOfSeconds) {
  ExpectTexts({
      {"h:mm AM/PM", 0.75, "6:00 PM"},
      {"h:mm AM/PM", 0, "12:00 AM"},
      {"h:mm AM/PM", 0.5, "12:00 PM"},
      {"hh:mm am/pm", 0.25, "06:00 am"},
      {"h:mm A/P", 0.8, "7:12 P"},
      {"h:mm:ss", 10.5 / 24, "10:30:00"},
      {"h:mm", (10 * 3600 + 29 * 60 + 40) / 86400.0, "10:29"},
      {"h:mm:ss", 0.999999, "0:00:00"},
      {"h:m", 0.5 + 5 / 1440.0, "12:5"},
      {"m:ss", 61 / 86400.0, "1:01"},
      {"[h]:mm:ss", 1.5, "36:00:00"},
      {"[h]:mm", 2.75, "66:00"},
      {"[mm]:ss", 0.5 / 24, "30:00"},
      {"[s]", 1.0 / 24, "3600"},
      {"[hh]", 0.25, "06"},
      {"mm:ss.0", 1.26 / 86400, "00:01.3"},
      {"ss.000", 12.3456 / 86400, "12.346"},
      {"h:mm:ss.00", 0.5 + 0.994 / 86400, "12:00:00.99"},
  });
}

// A date code shows General for serials past 2958465 or below 0, and so does a time code for
// negative values, elapsed [h] included.
TEST(NumberFormatTest, ValuesWithoutADateShowAsGeneral) {
  ExpectTexts({
      {"m/d/yyyy", 2958466, "2958466"},
      {"m/d/yyyy", -1, "-1"},
      {"h:mm", -0.25, "-0.25"},
      {"[h]:mm", -1.5, "-1.5"},
  });
}

// In the 1904 system serial 0 is Friday 1/1/1904 and the last date is serial 2957003. A negative
// time shows with its minus under [h]. With an explicit negative section the sign is dropped, so
// -0.25 shows as 6:00.
TEST(NumberFormatTest, The1904SystemStartsIn1904AndShowsNegativeTimes) {
  ExpectTexts(
      {
          {"m/d/yyyy", 0, "1/1/1904"},
          {"m/d/yyyy", 1, "1/2/1904"},
          {"dddd", 0, "Friday"},
          {"m/d/yyyy", 2957003, "12/31/9999"},
          {"m/d/yyyy", 2957004, "2957004"},
          {"[h]:mm", -0.5, "-12:00"},
          {"h:mm;h:mm", -0.25, "6:00"},
      },
      true);
}

TEST(NumberFormatTest, AccountingSpacesAndFillsAroundTheSections) {
  const char* dollars = "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)";
  const char* plain = "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
  ExpectTexts({
      {dollars, 1234.5, " $1,234.50 "},
      {dollars, -1234.5, " $(1,234.50)"},
      {dollars, 0, " $-   "},
      {plain, 1234.5, " 1,235 "},
      {plain, -7, " (7)"},
      {plain, 0, " - "},
      {"**0", 5, "5"},
      {"0*-", 5, "5"},
  });
  // A text value goes to the fourth section, "_(@_)".
  EXPECT_EQ(NumberFormat(dollars).FormatText("abc").text, " abc ");
}

// A section holding only a colour shows the number as General but still reports the colour.
TEST(NumberFormatTest, EmptySectionWithAColourShowsGeneral) {
  EXPECT_EQ(FormatNumber(12.5, "[Red]").text, "12.5");
  EXPECT_EQ(FormatNumber(12.5, "[Red]").colorIndex, 3);
}

class MalformedNumberFormatTest : public gridora::testing::MachineTest {};

// Each code must both report Malformed() and render 1234.5 as General; the warnings these codes
// log are captured and discarded so they do not clutter the test output.
TEST_F(MalformedNumberFormatTest, MalformedCodesShowGeneral) {
  const char* malformed[] = {
      "\"abc",      "[Foo]0",   "0;0;0;@;0", "0E+",   "[Red",  "0\\", "0_",         "*",
      "@;0",        "[Color57]0", "yyyy 0",  "[<abc]0", "[<1][>2]0", "0.0.0E+0E+0", "[]0", "h:mm ?",
  };
  testing::internal::CaptureStderr();
  for (const char* code : malformed) {
    const NumberFormat format(code);
    EXPECT_TRUE(format.Malformed()) << code;
    EXPECT_EQ(format.Format(1234.5).text, "1234.5") << code;
  }
  testing::internal::GetCapturedStderr();
}

// The log holds one exact line per distinct malformed code, so a code repeated with other values
// is not logged again.
TEST_F(MalformedNumberFormatTest, EachMalformedCodeIsLoggedOnce) {
  testing::internal::CaptureStderr();
  FormatNumber(1, "[Foo]0");
  FormatNumber(2, "[Foo]0");
  FormatNumber(3, "[Bar]0");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "gridora platform: not implemented: number format code \"[Foo]0\" (shown as General)\n"
            "gridora platform: not implemented: number format code \"[Bar]0\" (shown as General)\n");
}

// The spreadsheet stores no code past 255 characters: a longer one shows as
// General, logged once by its start, and is never read.
TEST_F(MalformedNumberFormatTest, CodesPast255CharactersShowAsGeneral) {
  // The 255 limit counts characters, not bytes: quoted holds 255 characters, 259 bytes because
  // each euro sign takes three bytes in UTF-8, and is accepted, while tooLong has 256 characters.
  const std::string longest = "0\"" + std::string(252, 'x') + "\"";  // 255 characters
  const std::string quoted = "0\"" + std::string(250, 'x') + "€€\"";  // 255 characters, 259 bytes
  const std::string tooLong = "0\"" + std::string(253, 'x') + "\"";
  const std::string huge = "0\"" + std::string(1000000, 'x') + "\"";
  EXPECT_EQ(FormatNumber(1, longest).text, "1" + std::string(252, 'x'));
  EXPECT_FALSE(NumberFormat(quoted).Malformed());
  testing::internal::CaptureStderr();
  EXPECT_TRUE(NumberFormat(tooLong).Malformed());
  // The huge code is formatted 2000 times but logged once, its message naming only its first 32
  // characters and its size in bytes.
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(FormatNumber(1234.5, huge).text, "1234.5");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "gridora platform: not implemented: number format code \"0\"" + std::string(30, 'x') + "...\" of 256 "
            "bytes (longer than 255 characters: shown as General)\n"
            "gridora platform: not implemented: number format code \"0\"" + std::string(30, 'x') + "...\" of 1000003 "
            "bytes (longer than 255 characters: shown as General)\n");
}

// A single parsed code renders several values: the second section gives -0.5 its parentheses and
// red colour, and the third section shows zero as "-".
TEST(NumberFormatTest, OneReadCodeRendersManyValues) {
  const NumberFormat format("#,##0.00;[Red](#,##0.00);\"-\"");
  EXPECT_FALSE(format.Malformed());
  EXPECT_EQ(format.Format(1e6).text, "1,000,000.00");
  EXPECT_EQ(format.Format(-0.5).text, "(0.50)");
  EXPECT_EQ(format.Format(-0.5).colorIndex, 3);
  EXPECT_EQ(format.Format(0).text, "-");
}

// Infinity through a code and NaN through GeneralNumberText both show #NUM! rather than digits.
TEST(NumberFormatTest, ValuesThatAreNoNumberShowNum) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "0.00").text, "#NUM!");
  EXPECT_EQ(plat::xl::GeneralNumberText(std::numeric_limits<double>::quiet_NaN()), "#NUM!");
}

}  // namespace

namespace {

// In a column of `room` characters (each character one wide here): General
// loses decimals, then turns scientific with fewer decimals; anything else
// that does not fit, and a value with no date, has no text (the cell shows
// '#' across it).
TEST(NumberFormatTest, InANarrowColumnGeneralShortensAndOtherFormatsFail) {
  // FormatFitting offers candidate texts to a predicate and returns the first that fits, or
  // nullopt when none does. General drops decimals and then turns scientific with fewer digits
  // (0.000123456 in five characters is 1E-04). 0.04 in one character gets nothing, never "0".
  // Other codes, including General with a literal, either fit whole or give nothing, as does a
  // value with no date.
  struct FitCase {
    const char* code;
    double value;
    std::size_t room;
    const char* text;  // null: nothing fits
  };
  const FitCase cases[] = {
      {"General", 2.3, 1, "2"},
      {"General", 2.7, 2, "3"},
      {"General", M_PI, 8, "3.141593"},
      {"General", -M_PI, 4, "-3.1"},
      {"General", 2.0 / 3, 8, "0.666667"},
      {"General", 0.04, 1, nullptr},  // never "0"
      {"General", 0.000123456, 8, "0.000123"},
      {"General", 0.000123456, 5, "1E-04"},
      {"General", 123456789, 8, "1.23E+08"},
      {"General", 12345678, 8, "12345678"},
      {"General", 123456789012, 5, "1E+11"},
      {"General", 123456789012, 4, nullptr},
      {"General", 1.23456789e100, 10, "1.235E+100"},
      {"General", 0, 0, nullptr},
      {"[Red]General", 123456789, 8, "1.23E+08"},
      {"0.00", 1234.5, 6, nullptr},
      {"0.00", 1234.5, 7, "1234.50"},
      {"General\" m\"", 123456789, 10, nullptr},
      {"yyyy-mm-dd", 45000, 9, nullptr},
      {"yyyy-mm-dd", -1, 100, nullptr},
      {"h:mm", 2958466, 100, nullptr},  // past the last date
  };
  for (const FitCase& c : cases) {
    const auto fits = [&](std::string_view text) { return text.size() <= c.room; };
    const std::optional<plat::xl::FormattedText> shown = NumberFormat(c.code).FormatFitting(c.value, false, fits);
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.value) + " in " + std::to_string(c.room));
    // The assertion streams the returned text, so a case that should fit nothing but got text
    // shows what was returned.
    ASSERT_EQ(shown.has_value(), c.text != nullptr) << (shown ? shown->text : "");
    if (shown) {
      EXPECT_EQ(shown->text, c.text);
    }
  }
  // The colour stays with a shortened text.
  const auto eight = [](std::string_view text) { return text.size() <= 8; };
  // Shortening under General keeps the section's colour, red's index 3.
  EXPECT_EQ(NumberFormat("[Red]General").FormatFitting(123456789, false, eight)->colorIndex, 3);
}

}  // namespace
