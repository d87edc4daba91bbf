#pragma once
// Little-endian fields of fixed-layout binary records (transfer records, stored
// link records). Offsets and widths come from each record's layout; every text
// field is read and written within its own width.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plat::le {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

inline constexpr std::size_t kUtf16UnitBytes = 2;

inline void PutUInt(Bytes out, std::size_t offset, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint64_t GetUInt(ConstBytes in, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{in[offset + i]} << (8 * i);
  return value;
}

inline void PutInt32(Bytes out, std::size_t offset, std::int32_t value) {
  PutUInt(out, offset, static_cast<std::uint32_t>(value), sizeof(std::int32_t));
}

inline std::int32_t GetInt32(ConstBytes in, std::size_t offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetUInt(in, offset, sizeof(std::int32_t))));
}

// Bit for bit, so that infinities and NaNs arrive as they were written.
inline void PutDouble(Bytes out, std::size_t offset, double value) {
  PutUInt(out, offset, std::bit_cast<std::uint64_t>(value), sizeof(double));
}

inline double GetDouble(ConstBytes in, std::size_t offset) {
  return std::bit_cast<double>(GetUInt(in, offset, sizeof(double)));
}

// Writes UTF-16 text into a field of `units` units, leaving room for the
// terminator; the caller has cut the text so no surrogate pair is split.
inline void PutText16(Bytes out, std::size_t offset, std::size_t units, std::u16string_view text) {
  const std::size_t count = text.size() < units ? text.size() : units - 1;
  for (std::size_t i = 0; i < count; ++i) PutUInt(out, offset + i * kUtf16UnitBytes, text[i], kUtf16UnitBytes);
}

// Reads up to the first zero unit, never past the field's last unit but one:
// that unit always holds the terminator, whether the writer put it there or not.
inline std::u16string GetText16(ConstBytes in, std::size_t offset, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < units; ++i) {
    const auto unit = static_cast<char16_t>(GetUInt(in, offset + i * kUtf16UnitBytes, kUtf16UnitBytes));
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

}  // namespace plat::le
