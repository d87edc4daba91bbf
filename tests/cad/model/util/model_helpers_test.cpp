/*
 * Tests the angle conversions and their pi constant, the zero tolerance of IsDoubleEqual,
 * AddTrailingBackslash and SetPoint3d.
 */
#include "cad/model/util/model_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelHelpers, AnglesUseTheLibraryPi) {
  EXPECT_EQ(gridora::kPi, 3.1415926535897922);
  EXPECT_LT(gridora::kPi, 3.141592653589793);  // not the nearest double to pi
  // Conversions are checked against kPi itself, so they agree with the library's value.
  EXPECT_DOUBLE_EQ(DegreesToRadians(180.0), gridora::kPi);
  EXPECT_DOUBLE_EQ(RadiansToDegrees(gridora::kPi), 180.0);
  EXPECT_DOUBLE_EQ(RadiansToDegrees(DegreesToRadians(37.5)), 37.5);
}

TEST(ModelHelpers, DoubleEqualIsTheZeroTest) {
  EXPECT_TRUE(IsDoubleEqual(0.0, 0.0));
  // A difference of 1e-15 counts as equal, while 1e-7 already does not.
  EXPECT_TRUE(IsDoubleEqual(1e-15, 0.0));
  EXPECT_FALSE(IsDoubleEqual(1e-7, 0.0));  // finer than the 1e-6 tolerance of CUtiFunc
  EXPECT_FALSE(IsDoubleEqual(1.0, 1.000001));
}

TEST(ModelHelpers, TrailingBackslash) {
  struct Case {
    std::string in, out;
  };
  // Only a backslash counts as trailing: "a/" still gets one, and an empty path becomes a lone
  // backslash.
  const Case cases[] = {{"", "\\"}, {"C:\\a", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"a/", "a/\\"}};
  for (const auto& c : cases) EXPECT_EQ(AddTrailingBackslash(c.in), c.out) << c.in;
}

TEST(ModelHelpers, SetPoint3d) {
  DPoint3d point;
  SetPoint3d(point, 1, -2, 3.5);
  EXPECT_EQ(point.x, 1);
  EXPECT_EQ(point.y, -2);
  EXPECT_EQ(point.z, 3.5);
}

}  // namespace
