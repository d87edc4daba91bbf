/*
 * Converts byte blocks to and from standard Base64, with one template each way shared by the
 * narrow and UTF-16 forms. Encoding packs three bytes into a 24-bit group and emits four alphabet
 * characters, padding a short last group. Decoding skips non-alphabet characters, shifts six bits
 * at a time into an accumulator, and accepts the result only when its length matches what the
 * text's size and padding promise.
 */
#include "cad/model/util/base64.h"

#include <array>

#include "platform/cad/message_box.h"

namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr int kSkip = -1;
constexpr unsigned kLastAscii = 0x7F;
constexpr const char* kLengthMessage = "Miscalculated data length in CBase64::decode.";

template <typename Text>
Text EncodeAs(const std::uint8_t* data, std::size_t length) {
  Text out;
  // Every started group of three bytes gives four characters: 4 bytes reserve 4 * (6 / 3) = 8.
  out.reserve(4 * ((length + 2) / 3));
  for (std::size_t i = 0; i < length; i += 3) {
    const std::size_t left = length - i;
    // Missing bytes stay zero: the one byte 0x4D gives the group 0x4D0000, hence "T", "Q" and two
    // pads.
    std::uint32_t group = std::uint32_t{data[i]} << 16;
    if (left > 1) group |= std::uint32_t{data[i + 1]} << 8;
    if (left > 2) group |= data[i + 2];
    out.push_back(kAlphabet[(group >> 18) & 0x3F]);
    out.push_back(kAlphabet[(group >> 12) & 0x3F]);
    out.push_back(left > 1 ? kAlphabet[(group >> 6) & 0x3F] : kPad);
    out.push_back(left > 2 ? kAlphabet[group & 0x3F] : kPad);
  }
  return out;
}

std::array<int, 256> ReverseTable() {
  std::array<int, 256> table;
  table.fill(kSkip);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

// The length that the text's size and padding promise.
template <typename Text>
std::size_t ExpectedLength(const Text& text) {
  const std::size_t n = text.size();
  // Each four characters promise three bytes, less one per trailing pad: "TQ==" gives 3 - 2 = 1.
  std::size_t length = 3 * ((n + 3) / 4);
  if (n >= 1 && text[n - 1] == kPad) --length;
  if (n >= 2 && text[n - 2] == kPad) --length;
  return length;
}

template <typename Text>
int DecodeAs(const Text& text, std::vector<std::uint8_t>& data) {
  static const std::array<int, 256> reverse = ReverseTable();
  const std::size_t expected = ExpectedLength(text);
  data.clear();
  data.reserve(expected);
  std::uint32_t bits = 0;
  int pending = 0;
  for (const auto ch : text) {
    // Widened through the unsigned type so that a narrow byte above 0x7F is not sign-extended
    // before the range test.
    const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(ch)>>(ch));
    // Wide units are not folded to their low byte: U+0141 is not "A".
    if (code > kLastAscii || reverse[code] == kSkip) continue;
    bits = (bits << 6) | static_cast<std::uint32_t>(reverse[code]);
    pending += 6;
    // Each full byte is read from just above the pending bits; older bits are masked off, so the
    // accumulator may wrap.
    if (pending >= 8) {
      pending -= 8;
      data.push_back(static_cast<std::uint8_t>((bits >> pending) & 0xFF));
    }
  }
  if (data.size() != expected) {
    data.clear();
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, kLengthMessage, MSGBOX_ICON_CRITICAL);
    return 0;
  }
  return 1;
}

}  // namespace

std::string CBase64::encode(const std::uint8_t* data, std::size_t length) {
  return EncodeAs<std::string>(data, length);
}

std::u16string CBase64::encodeWide(const std::uint8_t* data, std::size_t length) {
  return EncodeAs<std::u16string>(data, length);
}

int CBase64::decode(std::string_view text, std::vector<std::uint8_t>& data) {
  return DecodeAs(text, data);
}

int CBase64::decode(std::u16string_view text, std::vector<std::uint8_t>& data) {
  return DecodeAs(text, data);
}
