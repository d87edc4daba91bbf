#include "platform/cad/image_size.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace plat::cad::detail {
namespace {

// Enough for every header but JPEG's, whose size comes after its segments.
constexpr std::size_t kHeaderBytes = 32;
// A JPEG's frame header is searched for within this many bytes.
constexpr std::size_t kJpegSearchBytes = 1 << 20;

constexpr std::size_t kPngWidth = 16, kPngHeight = 20;
constexpr std::size_t kGifWidth = 6, kGifHeight = 8;
constexpr std::size_t kBmpWidth = 18, kBmpHeight = 22;

using Bytes = std::vector<unsigned char>;

std::uint32_t Be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
std::uint32_t Be16(const Bytes& b, std::size_t at) { return (std::uint32_t{b[at]} << 8) | b[at + 1]; }
std::uint32_t Le16(const Bytes& b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::int32_t Le32(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(Le16(b, at) | (Le16(b, at + 2) << 16));
}

bool StartsWith(const Bytes& b, std::initializer_list<unsigned char> magic) {
  if (b.size() < magic.size()) return false;
  std::size_t i = 0;
  for (unsigned char m : magic)
    if (b[i++] != m) return false;
  return true;
}

// Walks the segments up to the first start-of-frame marker (C0..CF except C4,
// C8, CC, which are not frames).
PixelSize JpegSize(const Bytes& b) {
  std::size_t at = 2;
  while (at + 9 < b.size()) {
    if (b[at] != 0xFF) return {};
    const unsigned char marker = b[at + 1];
    const std::uint32_t length = Be16(b, at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) return {Be16(b, at + 7), Be16(b, at + 5)};
    if (length < 2) return {};
    at += 2 + length;
  }
  return {};
}

}  // namespace

PixelSize ReadPixelSize(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
  if (!in) return {};
  // No more than the file holds: most pictures' headers are a few bytes.
  const std::streamoff fileSize = in.tellg();
  in.seekg(0);
  Bytes b(std::min(static_cast<std::size_t>(std::max<std::streamoff>(fileSize, 0)), kJpegSearchBytes));
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<std::size_t>(in.gcount()));
  if (b.size() < kHeaderBytes) return {};
  if (StartsWith(b, {0x89, 'P', 'N', 'G'})) return {Be32(b, kPngWidth), Be32(b, kPngHeight)};
  if (StartsWith(b, {'G', 'I', 'F', '8'})) return {Le16(b, kGifWidth), Le16(b, kGifHeight)};
  if (StartsWith(b, {'B', 'M'})) {
    // A negative height marks a top-down bitmap.
    return {static_cast<std::uint32_t>(std::llabs(Le32(b, kBmpWidth))),
            static_cast<std::uint32_t>(std::llabs(Le32(b, kBmpHeight)))};
  }
  if (StartsWith(b, {0xFF, 0xD8})) return JpegSize(b);
  return {};
}

}  // namespace plat::cad::detail
