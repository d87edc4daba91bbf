#pragma once
// Base64 coder (standard alphabet, "=" padding) for byte blocks that the
// library stores as text, such as a table's font map in string linkages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBase64 {
 public:
  virtual ~CBase64() = default;

  // 4 * ((length + 2) / 3) characters; a last group of one byte ends in "==",
  // one of two bytes in "=".
  static std::string encode(const std::uint8_t* data, std::size_t length);
  static std::u16string encodeWide(const std::uint8_t* data, std::size_t length);

  // 1 when the text decodes to exactly the length its size and padding
  // promise; else 0, after the "Miscalculated data length" message box, with
  // `data` emptied. Characters outside the alphabet are skipped (and so make
  // the count fall short); in the wide form every unit above 0x7F is outside.
  static int decode(std::string_view text, std::vector<std::uint8_t>& data);
  static int decode(std::u16string_view text, std::vector<std::uint8_t>& data);
};
