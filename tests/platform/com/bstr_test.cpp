// Automation strings: length prefix, embedded zeros, null as empty.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
