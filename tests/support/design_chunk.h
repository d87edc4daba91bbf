#pragma once
// Replaces the payload of one chunk of a design file image (framing: u16 name
// length, name, u64 payload length, u32 CRC-32 of the payload, payload), so
// tests and fuzz targets can hand a part of the CAD stand-in a chunk of their
// own making.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace gridora::testing {

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Null when the image has no chunk of that name.
inline std::optional<std::vector<std::uint8_t>> WithChunkPayload(
    const std::vector<std::uint8_t>& image, const std::string& chunk, const std::uint8_t* payload,
    std::size_t size) {
  constexpr std::size_t kHeader = 16;  // magic 8, version 4, chunk count 4
  constexpr std::size_t kLengthAndCrc = 8 + 4;
  std::size_t at = kHeader;
  while (at + 2 <= image.size()) {
    std::uint16_t nameLength;
    std::memcpy(&nameLength, &image[at], sizeof nameLength);
    const std::size_t lengthAt = at + 2 + nameLength;
    if (lengthAt + kLengthAndCrc > image.size()) break;
    const std::string name(image.begin() + at + 2, image.begin() + lengthAt);
    std::uint64_t length;
    std::memcpy(&length, &image[lengthAt], sizeof length);
    const std::size_t payloadAt = lengthAt + kLengthAndCrc;
    if (name == chunk) {
      std::vector<std::uint8_t> out(image.begin(), image.begin() + lengthAt);
      const std::uint64_t newLength = size;
      const std::uint32_t crc = Crc32(payload, size);
      out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&newLength),
                 reinterpret_cast<const std::uint8_t*>(&newLength) + sizeof newLength);
      out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&crc),
                 reinterpret_cast<const std::uint8_t*>(&crc) + sizeof crc);
      out.insert(out.end(), payload, payload + size);
      out.insert(out.end(), image.begin() + payloadAt + length, image.end());
      return out;
    }
    at = payloadAt + length;
  }
  return std::nullopt;
}

}  // namespace gridora::testing
