// GUID text form: parse and format as the registry writes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/guid.h"
#include "platform/core/errors.h"
#include "platform/core/textconv.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr GUID kSample = {0x88CCE1C4, 0x8A32, 0x4DA2, {0x8E, 0xD4, 0x74, 0x3F, 0xBB, 0x0E, 0x9B, 0xA5}};

class GuidTest : public gridora::testing::MachineTest {};

// 39 is the 38 characters of the braced form plus the terminator. Lower-case hexadecimal parses to
// the same GUID.
TEST_F(GuidTest, FormatsUpperCaseWithBracesAndParsesBack) {
  OLECHAR buffer[40];
  ASSERT_EQ(StringFromGUID2(kSample, buffer, 40), 39);
  EXPECT_EQ(std::u16string(buffer), u"{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}");
  CLSID parsed{};
  ASSERT_EQ(CLSIDFromString(buffer, &parsed), S_OK);
  EXPECT_EQ(parsed, kSample);
  IID lower{};
  ASSERT_EQ(IIDFromString(u"{88cce1c4-8a32-4da2-8ed4-743fbb0e9ba5}", &lower), S_OK);
  EXPECT_EQ(lower, kSample);
  EXPECT_EQ(plat::GuidToString(kSample), "{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}");
}

// 38 units is one short of the 39 needed, so the call returns 0 and leaves even the first unit
// untouched.
TEST_F(GuidTest, TooSmallABufferWritesNothing) {
  OLECHAR buffer[39];
  buffer[0] = u'x';
  EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0);
  EXPECT_EQ(buffer[0], u'x');
}

// For each text, CLSIDFromString gives CO_E_CLASSSTRING and overwrites kSample with CLSID_NULL.
// IIDFromString gives E_INVALIDARG, and ParseGuid refuses the UTF-8 form.
TEST_F(GuidTest, MalformedTextsAreRefused) {
  const char16_t* bad[] = {
      u"{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA}",    // one digit short
      u"{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5",    // no closing brace
      u"{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}x",  // trailing text
      u"{88CCE1C4_8A32-4DA2-8ED4-743FBB0E9BA5}",   // wrong separator
      u"{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BG5}",   // not hexadecimal
      u"{+8CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}",   // sign where a digit belongs
      u"{}",
  };
  for (const char16_t* text : bad) {
    // Every test text is ASCII, so copying each unit into a char keeps it readable.
    SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
    CLSID clsid = kSample;
    EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(clsid, CLSID_NULL);
    IID iid{};
    EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
    GUID guid{};
    EXPECT_FALSE(plat::ParseGuid(plat::Utf16ToUtf8(text), &guid));
  }
}

// A null text is not an error; it gives S_OK and writes CLSID_NULL.
TEST_F(GuidTest, NullTextGivesTheNullGuid) {
  CLSID clsid = kSample;
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_NULL);
}

}  // namespace
