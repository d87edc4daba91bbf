/*
 * Tests the UTF-8 and UTF-16 conversions: a round trip through one- to four-byte characters,
 * malformed input turned into U+FFFD, prefix lengths that stop before a split character, and a
 * comparison that folds case for ASCII letters only.
 */
#include "platform/core/textconv.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConv, RoundTripsEveryPlane) {
  // The last character lies outside the basic plane, so it becomes a surrogate pair and wide holds
  // six units for five characters.
  const std::string text = "Ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A b é € 😀
  const std::u16string wide = plat::Utf8ToUtf16(text);
  EXPECT_EQ(wide, std::u16string(u"Ab\u00E9\u20AC\U0001F600"));
  EXPECT_EQ(plat::Utf16ToUtf8(wide), text);
}

TEST(TextConv, BadSequencesBecomeReplacementCharacters) {
  struct Case { std::string in; std::u16string out; };
  const Case cases[] = {
      {"\xC3", u"\uFFFD"},                // cut sequence at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},      // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"a\x80" "b", u"a\uFFFDb"},         // lone continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(plat::Utf8ToUtf16(c.in), c.out) << c.in;
  // A lone high surrogate has no code point of its own, so it comes out as U+FFFD in its
  // three-byte UTF-8 form.
  EXPECT_EQ(plat::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextConv, PrefixesNeverSplitASequence) {
  const std::string narrow = "a\xC3\xA9";  // a é
  // A limit of 2 would end inside the two bytes of é, so the prefix backs off to 1.
  EXPECT_EQ(plat::Utf8PrefixLength(narrow, 2), 1u);
  EXPECT_EQ(plat::Utf8PrefixLength(narrow, 3), 3u);
  const std::u16string wide = u"a\U0001F600";
  // The emoji takes two units, so a limit of 2 keeps only "a" rather than half a surrogate pair.
  EXPECT_EQ(plat::Utf16PrefixLength(wide, 2), 1u);
  EXPECT_EQ(plat::Utf16PrefixLength(wide, 3), 3u);
}

TEST(TextConv, CaseInsensitiveOnlyForAsciiLetters) {
  EXPECT_TRUE(plat::EqualsNoCase("Software\\Velmora", "SOFTWARE\\velmora"));
  EXPECT_FALSE(plat::EqualsNoCase("abc", "abd"));
  EXPECT_FALSE(plat::EqualsNoCase("\xC3\xA9", "\xC3\x89"));
}

}  // namespace
