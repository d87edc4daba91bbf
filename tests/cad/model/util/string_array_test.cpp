/*
 * Tests CStringArrayEx: Find, with and without case, returns an element's index or -1, and Sort
 * orders without regard to case.
 */
#include "cad/model/util/string_array.h"

#include <gtest/gtest.h>

namespace {

TEST(StringArrayEx, FindSearchesFromBothEnds) {
  const CStringArrayEx array(CStringArray{"x", "A", "a"});
  struct Case {
    const char* text;
    bool noCase;
    int index;
  };
  const Case cases[] = {
      {"a", true, 2},  // element 2 is tried right after element 0
      {"a", false, 2},
      {"A", false, 1},
      {"X", true, 0},
      {"x", false, 0},
      {"q", true, -1},
  };
  // The failure message gives the text and the case flag.
  for (const auto& c : cases) EXPECT_EQ(array.Find(c.text, c.noCase), c.index) << c.text << c.noCase;
  EXPECT_EQ(CStringArrayEx().Find("a", true), -1);
}

// Arrays of odd and even length show that the middle element is found.
TEST(StringArrayEx, FindMeetsInTheMiddle) {
  const CStringArrayEx odd(CStringArray{"p", "q", "m", "r", "s"});
  EXPECT_EQ(odd.Find("m", false), 2);
  const CStringArrayEx even(CStringArray{"p", "q", "m", "s"});
  EXPECT_EQ(even.Find("q", false), 1);
  EXPECT_EQ(even.Find("m", false), 2);
}

TEST(StringArrayEx, SortIgnoresCase) {
  CStringArrayEx array(CStringArray{"beta", "Alpha", "gamma", "alpha", "Beta_"});
  array.Sort();
  // "Alpha" and "alpha" compare equal and keep their input order, and "beta" sorts before "Beta_"
  // because it is a prefix of it.
  EXPECT_EQ(array, (CStringArray{"Alpha", "alpha", "beta", "Beta_", "gamma"}));
}

}  // namespace
