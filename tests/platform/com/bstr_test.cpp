// Automation strings: length prefix, embedded zeros, null as empty, UTF-8
// in and out.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/com/bstr.h"

namespace {

TEST(Bstr, LengthComesFromThePrefixSoEmbeddedZerosSurvive) {
  const OLECHAR text[] = {u'a', u'\0', u'b'};
  BSTR s = SysAllocStringLen(text, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(SysStringByteLen(s), 6u);
  EXPECT_EQ(s[1], u'\0');
  EXPECT_EQ(s[3], u'\0');  // terminated after the text
  EXPECT_EQ(plat::BstrToU16(s), std::u16string(text, 3));
  SysFreeString(s);
}

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(SysStringLen(zeros), 2u);
  EXPECT_EQ(zeros[0], u'\0');
  SysFreeString(zeros);
  EXPECT_EQ(plat::BstrToUtf8(nullptr), "");
}

TEST(Bstr, WrapperConvertsToAndFromUtf8AndOwnsItsCopy) {
  _bstr_t text("Gr\xC3\xBC\xC3\x9F");  // "Grüß"
  EXPECT_EQ(text.length(), 4u);
  EXPECT_STREQ(static_cast<const char*>(text), "Gr\xC3\xBC\xC3\x9F");
  _bstr_t copy = text;
  EXPECT_NE(copy.GetBSTR(), text.GetBSTR());
  BSTR detached = copy.Detach();
  EXPECT_EQ(copy.GetBSTR(), nullptr);
  EXPECT_EQ(plat::BstrToU16(detached), u"Grüß");
  SysFreeString(detached);
}

// ASCII goes straight into the string, anything else through UTF-16: both
// must give the same units and come back as they went in.
TEST(Bstr, Utf8TextsMakeTheirUnitsAndComeBackUnchanged) {
  struct Case {
    std::string_view utf8;
    std::u16string_view units;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"", u""},
      {"$A$1", u"$A$1"},
      {"a\0b"sv, u"a\0b"sv},                        // an embedded zero is kept
      {"\x7F~", u"\x7F~"},                            // the last ASCII character
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},          // first and last not ASCII
      {"12,5 \xE2\x82\xAC", u"12,5 \u20AC"},            // only the last
      {"x\xF0\x9F\x98\x80", u"x\xD83D\xDE00"},           // a pair of surrogates
  };
  for (const Case& c : cases) {
    BSTR text = plat::AllocBstr(c.utf8);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string_view(text, SysStringLen(text)), c.units) << c.utf8;
    EXPECT_EQ(text[SysStringLen(text)], u'\0') << c.utf8;
    EXPECT_EQ(plat::BstrToUtf8(text), c.utf8) << c.utf8;
    SysFreeString(text);
  }
}

}  // namespace
