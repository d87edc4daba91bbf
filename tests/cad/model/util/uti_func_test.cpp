/*
 * Checks CUtiFunc's self-contained helpers, none of which read the active design file: tolerance
 * comparisons, swaps, plane angles and points, string splitting, spreadsheet cell addresses, and
 * two fixed texts. Most tests are table-driven. Each case carries the input, the expected return
 * code and the expected outputs, and the case's name or text is streamed into every expectation so
 * a failure shows which row broke. Outputs start from sentinel values such as -1 or a stale entry,
 * so each check also shows whether the call wrote them.
 */
#include "cad/model/util/uti_func.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/model/util/model_helpers.h"

namespace {

// Each compare works with a tolerance of 1e-6 and strict bounds. A difference of exactly 1e-6 is
// not equal. IsGreater and IsLess hold only beyond the tolerance (1.0 against 0.999998 differ by
// 2e-6), and the or-equal forms accept anything within it.
TEST(UtiFuncCompare, StrictBoundsAtTheTolerance) {
  struct Case {
    const char* name;
    int (*compare)(double, double);
    double a, b;
    int expected;
  };
  const Case cases[] = {
      {"equal within", CUtiFunc::IsEqual, 1.0, 1.0000005, 1},
      {"equal at bound", CUtiFunc::IsEqual, 0.0, 1e-6, 0},
      {"equal beyond", CUtiFunc::IsEqual, 0.0, 2e-6, 0},
      {"greater within", CUtiFunc::IsGreater, 1.0, 0.9999995, 0},
      {"greater beyond", CUtiFunc::IsGreater, 1.0, 0.999998, 1},
      {"greater reversed", CUtiFunc::IsGreater, 0.5, 1.0, 0},
      {"greater-or-equal within below", CUtiFunc::IsGreaterOrEqual, 0.9999995, 1.0, 1},
      {"greater-or-equal beyond below", CUtiFunc::IsGreaterOrEqual, 0.999998, 1.0, 0},
      {"less within", CUtiFunc::IsLess, 0.9999995, 1.0, 0},
      {"less beyond", CUtiFunc::IsLess, 0.999998, 1.0, 1},
      {"less-or-equal within above", CUtiFunc::IsLessOrEqual, 1.0000005, 1.0, 1},
      {"less-or-equal beyond above", CUtiFunc::IsLessOrEqual, 1.000002, 1.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.compare(c.a, c.b), c.expected) << c.name;
}

TEST(UtiFuncCompare, SwapsExchangeValues) {
  double a = 1.5, b = -2.0;
  CUtiFunc::SwapDouble(a, b);
  EXPECT_EQ(a, -2.0);
  EXPECT_EQ(b, 1.5);
  int i = 3, j = 7;
  CUtiFunc::SwapInt(i, j);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(j, 3);
}

// Angles lie in [0, 2π): the direction (1,-1) gives 2π - π/4 and not -π/4, and (-1,0) gives π.
TEST(UtiFuncGeometry, DirectionAngleCoversTheFullTurn) {
  constexpr double kTwoPi = 6.2831853071795845;
  struct Case {
    DPoint3d from, to;
    double expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 0.0},
      {{0, 0, 0}, {0, 1, 0}, gridora::kPi / 2},
      {{0, 0, 0}, {-1, 0, 0}, std::atan2(0.0, -1.0)},
      {{0, 0, 0}, {0, -1, 0}, 3 * gridora::kPi / 2},
      {{0, 0, 0}, {1, -1, 0}, kTwoPi - gridora::kPi / 4},
      {{1, 1, 0}, {1 + 5e-7, 1 + 5e-7, 0}, 0.0},  // within the tolerance: no direction
      {{2, 3, 9}, {2, 3, -9}, 0.0},               // z plays no part
  };
  for (const auto& c : cases) {
    const double angle = CUtiFunc::DirectionAngle(c.from, c.to);
    EXPECT_NEAR(angle, c.expected, 1e-12) << c.to.x << "," << c.to.y;
    EXPECT_GE(angle, 0.0);
    EXPECT_LT(angle, kTwoPi);
  }
}

TEST(UtiFuncGeometry, PointOnCircleAndDistance) {
  DPoint3d point;
  // Centre (1,2,7), angle π/2, radius 3: x = 1 + 3cos(π/2) = 1 and y = 2 + 3sin(π/2) = 5, while z
  // is copied from the centre.
  CUtiFunc::PointOnCircle({1, 2, 7}, gridora::kPi / 2, 3, point);
  EXPECT_NEAR(point.x, 1.0, 1e-12);
  EXPECT_NEAR(point.y, 5.0, 1e-12);
  EXPECT_EQ(point.z, 7.0);
  // The differences 3, 4 and 12 give sqrt(9 + 16 + 144) = 13.
  EXPECT_DOUBLE_EQ(CUtiFunc::Distance3d({1, 2, 3}, {4, 6, 15}), 13.0);
}

TEST(UtiFuncSplitString, PartsAndResult) {
  struct Case {
    std::string text, separator;
    int result;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"5.6.12", ".", 1, {"5", "6", "12"}},
      {"a;b;", ";", 1, {"a", "b"}},
      {"a;;b", ";", 1, {"a", "", "b"}},
      {";a", ";", 1, {"", "a"}},
      {";", ";", 1, {""}},
      {"5", ".", 0, {"5"}},
      {"", ".", 0, {""}},
      {"abc", "", 0, {"abc"}},          // an empty separator never occurs
      {"x, y, z", ", ", 1, {"x", " y", " z"}},  // only the first character is consumed
  };
  // The parts are replaced, not appended to, so "stale" never survives. The result is 1 only when
  // the separator occurs. A trailing separator adds no empty part, but a leading one does.
  for (const auto& c : cases) {
    std::vector<std::string> parts = {"stale"};
    EXPECT_EQ(CUtiFunc::SplitString(c.text, c.separator, parts), c.result) << c.text;
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

TEST(UtiFuncAddress, ParseAbsoluteCell) {
  struct Case {
    const char* text;
    int result, row, column;
  };
  // Columns count letters in base 26 with A = 1: AA = 27, ZZ = 26*26 + 26 = 702, ABC = 676 + 52 +
  // 3 = 731, XFD = 24*676 + 6*26 + 4 = 16384. XFE (16385) and any four-letter column are refused.
  const Case cases[] = {
      {"$A$1", 1, 1, 1},     {"$Z$7", 1, 7, 26},   {"$AA$1", 1, 1, 27},
      {"$AB$12", 1, 12, 28}, {"$ZZ$3", 1, 3, 702}, {"$ABC$1", 1, 1, 731},
      {"$XFD$2", 1, 2, 16384}, {"$XFE$1", 0, -1, -1}, {"$ABCD$1", 0, -1, -1},
      {"A$1", 0, -1, -1},    {"$1$1", 0, -1, -1},  {"", 0, -1, -1},
      {"$", 0, -1, -1},      {"$A", 0, -1, -1},    {"$AB", 0, -1, -1},
      {"$A$", 1, 0, 1},  // no row digits: atoi of nothing
  };
  for (const auto& c : cases) {
    // A failed parse leaves row and column at their -1 start.
    int row = -1, column = -1;
    EXPECT_EQ(CUtiFunc::ParseAbsoluteCell(c.text, row, column), c.result) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
  int row = -1, column = -1;
  // A null text is refused with 0.
  EXPECT_EQ(CUtiFunc::ParseAbsoluteCell(nullptr, row, column), 0);
}

TEST(UtiFuncAddress, ParseRangeFirstCell) {
  struct Case {
    std::string text;
    int result, row, column;
  };
  // Only the first cell of the range is parsed, even behind a sheet name, under the same column
  // rule. A missing colon or dollar, or a cell cut short at the end, gives 0.
  const Case cases[] = {
      {"$B$3:$D$9", 1, 3, 2},
      {"Sheet1!$AB$12:$AC$20", 1, 12, 28},
      {"$B$3", 0, -1, -1},    // no colon
      {"B3:D9", 0, -1, -1},   // no dollar
      {"", 0, -1, -1},
      {"x:$", 0, -1, -1},     // "$" at the very end
      {"x:$AB", 0, -1, -1},   // two letters cut short
      {"$ABC$1:$D$2", 1, 1, 731},
      {"$ABCD$1:$D$2", 0, -1, -1},
  };
  for (const auto& c : cases) {
    int row = -1, column = -1;
    EXPECT_EQ(CUtiFunc::ParseRangeFirstCell(c.text, row, column), c.result) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
}

TEST(UtiFuncTexts, HostVersionAndCharset) {
  EXPECT_EQ(CUtiFunc::GetHostVersionText(), "Power Products 8B0");
  // Both outputs start at 9, so the expected values show that the call writes them.
  BYTE charset = 9, pitch = 9;
  EXPECT_EQ(CUtiFunc::GetFontCharset("Arial", charset, pitch), 1);
  EXPECT_EQ(charset, 0);
  EXPECT_EQ(pitch, 34);
}

}  // namespace
