/*
 * Checks that lstrcmpiW folds only ASCII letters, sorts a prefix first and accepts null arguments,
 * checking only the sign of each result in both argument orders.
 */
#include "platform/win/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(StringsTest, CompareIgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    const WCHAR* first;
    const WCHAR* second;
    int sign;
  };
  const Case cases[] = {
      {u"Cell_Gridora", u"CELL_gridora", 0},
      {u"Cell_Gridora", u"Cell_Gridora2", -1},  // a prefix sorts first
      {u"Cell_Gridorb", u"Cell_Gridora", 1},
      {u"\u00c9", u"\u00e9", -1},               // not an ASCII letter: by code unit
      {u"_", u"a", -1},                          // '_' sorts below folded letters
      {u"", u"", 0},
      {nullptr, u"", -1},
      {nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    const int result = lstrcmpiW(c.first, c.second);
    // The sign is reduced to -1, 0 or 1, and the reversed call must give the opposite sign. So a
    // null pointer sorts below an empty string in either order.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    const int reverse = lstrcmpiW(c.second, c.first);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
  }
}

}  // namespace
