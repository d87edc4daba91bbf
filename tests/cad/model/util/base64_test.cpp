/*
 * Tests CBase64's encoding to narrow and wide strings and decoding from both. The tests check that
 * decoding fails on malformed input and that the failure shows a message box. The fixture reads
 * that box from the platform transcript.
 */
#include "cad/model/util/base64.h"

#include <gtest/gtest.h>

#include "platform/cad/transcript.h"
#include "platform/core/textconv.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters as raw bytes, one per char.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

class Base64Test : public gridora::testing::MachineTest {
 protected:
  // The boxes shown since the last call.
  static std::vector<std::string> TakeBoxes() {
    // Reading and then clearing the transcript means each check sees only the boxes from the call
    // just made.
    auto boxes = plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox);
    plat::cad::ClearTranscript();
    return boxes;
  }
};

// Every failing decode is expected to show this one box.
const std::vector<std::string> kLengthBox = {"Miscalculated data length in CBase64::decode."};

TEST(Base64, EncodesWithPadding) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"", ""},        {"f", "Zg=="},     {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xFF\xFE", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    const Bytes bytes = BytesOf(c.bytes);
    // The wide encoder must give the same text as the narrow one, converted to UTF-16.
    EXPECT_EQ(CBase64::encode(bytes.data(), bytes.size()), c.text);
    EXPECT_EQ(CBase64::encodeWide(bytes.data(), bytes.size()), plat::Utf8ToUtf16(c.text));
  }
}

TEST_F(Base64Test, DecodesBothForms) {
  struct Case {
    std::string text;
    int result;
    std::string bytes;
  };
  const Case cases[] = {
      {"Zm9v", 1, "foo"},
      {"Zm8=", 1, "fo"},         // one "=": two bytes
      {"Zg==", 1, "f"},
      {"", 1, ""},
      {"AP/+", 1, std::string("\x00\xFF\xFE", 3)},
      {"Zm9", 0, ""},            // unpadded: three promised, two produced
      {"Zm\n9v", 0, ""},         // a line break makes the count fall short
      {"Zm9v Zm9v", 0, ""},
      {"Z===", 0, ""},
      {"Zm9v*", 0, ""},
  };
  for (const auto& c : cases) {
    // Starting with non-empty output shows that success replaces the contents and failure leaves
    // the vector empty.
    Bytes narrow = {1, 2, 3};
    EXPECT_EQ(CBase64::decode(std::string_view(c.text), narrow), c.result) << c.text;
    EXPECT_EQ(narrow, BytesOf(c.bytes)) << c.text;
    EXPECT_EQ(TakeBoxes(), c.result ? std::vector<std::string>{} : kLengthBox) << c.text;
    Bytes wide = {1, 2, 3};
    EXPECT_EQ(CBase64::decode(std::u16string_view(plat::Utf8ToUtf16(c.text)), wide), c.result) << c.text;
    EXPECT_EQ(wide, BytesOf(c.bytes)) << c.text;
    EXPECT_EQ(TakeBoxes(), c.result ? std::vector<std::string>{} : kLengthBox) << c.text;
  }
}

TEST_F(Base64Test, WideUnitsAboveAsciiAreNotFoldedToTheirLowByte) {
  // U+0141 and U+0D7A have the low bytes of "A" and "z"; they are not alphabet.
  const std::u16string cases[] = {u"Zm9\u0141", u"\u0D7Am9v", u"Zm9v\u00C4\u00C4\u00C4\u00C4"};
  for (const auto& text : cases) {
    Bytes data;
    // Each of these fails exactly as a malformed narrow string does.
    EXPECT_EQ(CBase64::decode(std::u16string_view(text), data), 0);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(TakeBoxes(), kLengthBox);
  }
}

TEST_F(Base64Test, RoundTripsEveryLength) {
  Bytes bytes;
  for (int length = 0; length < 70; ++length) {
    const std::u16string text = CBase64::encodeWide(bytes.data(), bytes.size());
    // The length is four characters for every started group of three bytes, for example 4 bytes
    // give 4 * ((4 + 2) / 3) = 8.
    EXPECT_EQ(text.size(), 4 * ((bytes.size() + 2) / 3));
    Bytes back;
    ASSERT_EQ(CBase64::decode(std::u16string_view(text), back), 1) << length;
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(TakeBoxes().empty());
    // Each length adds one byte, truncated to 8 bits; for example length 7 gives 270, which is
    // stored as 14.
    bytes.push_back(static_cast<std::uint8_t>(length * 37 + 11));
  }
}

}  // namespace
