#include "cad/model/table/static_name.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(StaticNameTest, NoneEmptyAndTexts) {
  const StaticName none;
  const StaticName empty("");
  const StaticName dash("DASHED");
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(dash.empty());
  EXPECT_STREQ(none.data(), "");
  EXPECT_EQ(none, empty);
  EXPECT_EQ(dash.view(), "DASHED");
  EXPECT_FALSE(dash == none);
  StaticName cleared = dash;
  cleared.clear();
  EXPECT_TRUE(cleared.empty());
  EXPECT_EQ(cleared, none);
}

// The same text in two places is one name; another text, even one differing
// only in case, is not.
TEST(StaticNameTest, EqualTextsFromAnyStorageAreOneName) {
  static const char first[] = "SPLIT DASH";
  static const char second[] = {'S', 'P', 'L', 'I', 'T', ' ', 'D', 'A', 'S', 'H', '\0'};
  static const char lower[] = "split dash";
  const StaticName a(first), b(second), c(lower);
  EXPECT_TRUE(a.SameStorage(b));
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a.SameStorage(first));
  EXPECT_FALSE(a.SameStorage(c));
  EXPECT_FALSE(a == c);
  EXPECT_EQ(c.view(), "split dash");
  EXPECT_FALSE(StaticName().SameStorage(""));
}

// Names are kept in blocks: texts added later do not disturb earlier ones.
TEST(StaticNameTest, ManyNamesEachReadBackTheirText) {
  constexpr int kCount = 700;
  static char texts[kCount][16];
  StaticName names[kCount];
  for (int i = 0; i < kCount; ++i) {
    std::snprintf(texts[i], sizeof texts[i], "name %d", i);
    names[i] = texts[i];
  }
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(names[i].view(), "name " + std::to_string(i));
    EXPECT_TRUE(names[i].SameStorage(texts[i]));
    EXPECT_EQ(StaticName(texts[i]), names[i]);
  }
}

}  // namespace
