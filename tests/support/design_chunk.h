#pragma once
// Finds and replaces the payload of one chunk of a design file image (framing:
// u16 name length, name, u64 payload length, u32 CRC-32 of the payload,
// payload), so tests and fuzz targets can look at a part's own bytes or hand a
// part of the CAD stand-in a chunk of their own making.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/byte_order.h"
#include "platform/core/zero_runs.h"

namespace gridora::testing {

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

namespace chunk_frame {
inline constexpr std::size_t kFileHeader = 16;  // magic 8, version 4, chunk count 4
inline constexpr std::size_t kNameLengthBytes = 2;
inline constexpr std::size_t kLengthBytes = 8;
inline constexpr std::size_t kCrcBytes = 4;
}  // namespace chunk_frame

// Where a chunk sits in the image.
struct ChunkPlace {
  std::size_t lengthAt = 0;   // its u64 payload length
  std::size_t payloadAt = 0;  // its payload
  std::size_t length = 0;
};

// Null when the image has no chunk of that name.
inline std::optional<ChunkPlace> FindChunk(std::span<const std::uint8_t> image,
                                           const std::string& chunk) {
  using namespace chunk_frame;
  std::size_t at = kFileHeader;
  while (at + kNameLengthBytes <= image.size()) {
    const std::size_t nameLength = plat::le::GetUInt(image, at, kNameLengthBytes);
    ChunkPlace place;
    place.lengthAt = at + kNameLengthBytes + nameLength;
    if (place.lengthAt + kLengthBytes + kCrcBytes > image.size()) break;
    place.length = plat::le::GetUInt(image, place.lengthAt, kLengthBytes);
    place.payloadAt = place.lengthAt + kLengthBytes + kCrcBytes;
    if (place.length > image.size() - place.payloadAt) break;
    const std::string name(image.begin() + at + kNameLengthBytes, image.begin() + place.lengthAt);
    if (name == chunk) return place;
    at = place.payloadAt + place.length;
  }
  return std::nullopt;
}

inline std::optional<std::vector<std::uint8_t>> ChunkPayload(std::span<const std::uint8_t> image,
                                                             const std::string& chunk) {
  const auto place = FindChunk(image, chunk);
  if (!place) return std::nullopt;
  const auto payload = image.subspan(place->payloadAt, place->length);
  return std::vector<std::uint8_t>(payload.begin(), payload.end());
}

// The model chunk's fields as they are (the chunk holds their byte count and
// then their zero runs); null when there is no such chunk or it is damaged.
inline std::optional<std::vector<std::uint8_t>> ModelFields(std::span<const std::uint8_t> image) {
  const auto payload = ChunkPayload(image, "model");
  if (!payload || payload->size() < chunk_frame::kLengthBytes) return std::nullopt;
  const auto size = plat::le::GetUInt(*payload, 0, chunk_frame::kLengthBytes);
  return plat::zero_runs::Unpack(std::span(*payload).subspan(chunk_frame::kLengthBytes), std::size_t(size));
}

// Null when the image has no chunk of that name.
inline std::optional<std::vector<std::uint8_t>> WithChunkPayload(
    const std::vector<std::uint8_t>& image, const std::string& chunk, const std::uint8_t* payload,
    std::size_t size) {
  using namespace chunk_frame;
  const auto place = FindChunk(image, chunk);
  if (!place) return std::nullopt;
  std::vector<std::uint8_t> out(image.begin(), image.begin() + place->lengthAt);
  out.resize(place->lengthAt + kLengthBytes + kCrcBytes);
  plat::le::PutUInt(out, place->lengthAt, size, kLengthBytes);
  plat::le::PutUInt(out, place->lengthAt + kLengthBytes, Crc32(payload, size), kCrcBytes);
  out.insert(out.end(), payload, payload + size);
  out.insert(out.end(), image.begin() + place->payloadAt + place->length, image.end());
  return out;
}

}  // namespace gridora::testing
