#pragma once
// Golden byte tests of binary records: the expected bytes are spelled out field
// by field, so a mismatch names the field that moved or changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gridora::testing {

struct GoldenField {
  const char* name;
  const char* hex;  // the bytes as the file holds them
};

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

inline std::size_t GoldenSize(std::span<const GoldenField> fields) {
  std::size_t size = 0;
  for (const GoldenField& field : fields) size += FromHex(field.hex).size();
  return size;
}

// Expects the fields one after the other from `at`; returns where they end.
inline std::size_t ExpectGoldenFields(std::span<const std::uint8_t> bytes, std::size_t at,
                                      std::span<const GoldenField> fields) {
  for (const GoldenField& field : fields) {
    const std::vector<std::uint8_t> expected = FromHex(field.hex);
    if (at + expected.size() > bytes.size()) {
      ADD_FAILURE() << "the bytes end before " << field.name;
      return bytes.size();
    }
    const auto actual = bytes.subspan(at, expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(actual.begin(), actual.end()), expected) << field.name;
    at += expected.size();
  }
  return at;
}

}  // namespace gridora::testing
