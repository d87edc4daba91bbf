#pragma once
// Little-endian fields of binary records and files. Fixed-layout records
// (transfer records, stored link records) put and get fields at the offsets of
// their layout, every text field within its own width; streamed formats (the
// design file and its chunks) append fields with a Writer and take them in
// turn with a bounded Reader.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat::le {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

inline constexpr std::size_t kUtf16UnitBytes = 2;

// On a little-endian host a field is its value's own bytes: one store or load
// once the width is known where it is inlined (a byte loop is not merged into
// one by the compiler, and records have dozens of fields). The subspan keeps
// the checked builds' bounds check.
inline void PutUInt(Bytes out, std::size_t offset, std::uint64_t value, std::size_t width) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out.subspan(offset, width).data(), &value, width);
  } else {
    for (std::size_t i = 0; i < width; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

inline std::uint64_t GetUInt(ConstBytes in, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, in.subspan(offset, width).data(), width);
  } else {
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{in[offset + i]} << (8 * i);
  }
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
  if constexpr (std::endian::native == std::endian::little) {
    const std::size_t bytes = count * kUtf16UnitBytes;
    if (count > 0) std::memcpy(out.subspan(offset, bytes).data(), text.data(), bytes);
  } else {
    for (std::size_t i = 0; i < count; ++i) PutUInt(out, offset + i * kUtf16UnitBytes, text[i], kUtf16UnitBytes);
  }
}

// Reads up to the first zero unit, never past the field's last unit but one:
// that unit always holds the terminator, whether the writer put it there or not.
inline std::u16string GetText16(ConstBytes in, std::size_t offset, std::size_t units) {
  std::size_t length = 0;
  while (length + 1 < units && GetUInt(in, offset + length * kUtf16UnitBytes, kUtf16UnitBytes) != 0) ++length;
  std::u16string text(length, u'\0');
  for (std::size_t i = 0; i < length; ++i)
    text[i] = static_cast<char16_t>(GetUInt(in, offset + i * kUtf16UnitBytes, kUtf16UnitBytes));
  return text;
}

// What Writer::Value and Reader::Value take: integers, each as wide as its
// type, and doubles.
template <typename T>
inline constexpr bool kStreamedValue =
    std::is_same_v<T, double> || (std::is_integral_v<T> && !std::is_same_v<T, bool>);

// Appends fields to a growing buffer. Texts with a length go as a u32 count
// and then the units (Text16: UTF-16 units; Text8: bytes).
class Writer {
 public:
  void U8(std::uint8_t value) { *Grow(1) = value; }
  void U16(std::uint16_t value) { Put(value, sizeof value); }
  void U32(std::uint32_t value) { Put(value, sizeof value); }
  void U64(std::uint64_t value) { Put(value, sizeof value); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }
  // Any integer or double as its own width.
  template <typename T>
  void Value(T value) {
    static_assert(kStreamedValue<T>);
    if constexpr (std::is_same_v<T, double>) F64(value);
    else Put(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)), sizeof value);
  }
  void Raw(ConstBytes data) {
    if (!data.empty()) std::memcpy(Grow(data.size()), data.data(), data.size());
  }
  void Text16(std::u16string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    std::uint8_t* out = Grow(text.size() * kUtf16UnitBytes);
    if constexpr (std::endian::native == std::endian::little) {
      if (!text.empty()) std::memcpy(out, text.data(), text.size() * kUtf16UnitBytes);
      return;
    }
    for (char16_t unit : text) {
      *out++ = static_cast<std::uint8_t>(unit);
      *out++ = static_cast<std::uint8_t>(unit >> 8);
    }
  }
  void Text8(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    Raw({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  std::vector<std::uint8_t> Take() {
    bytes_.resize(size_);
    size_ = 0;
    return std::move(bytes_);
  }
  std::size_t size() const { return size_; }
  ConstBytes View() const { return {bytes_.data(), size_}; }
  // Empties the buffer and keeps its room, for a writer used piece by piece.
  void Clear() { size_ = 0; }
  // Room for `more` bytes, so a large record grows once, not by doubling
  // (which holds the old buffer and one twice its size at once). Room not
  // written to is not touched.
  void Reserve(std::size_t more) { bytes_.reserve(size_ + more); }

 private:
  static constexpr std::size_t kFirstRoom = 256;

  // The next `width` bytes, made room for. The vector's own size runs ahead
  // of the bytes written (zeros), doubling up to the room reserved, so that a
  // field is one store rather than a resize of its own.
  // The check stays inline (it runs per field); making room does not.
  std::uint8_t* Grow(std::size_t width) {
    if (bytes_.size() - size_ < width) [[unlikely]]
      MakeRoom(width);
    std::uint8_t* at = bytes_.data() + size_;
    size_ += width;
    return at;
  }
  [[gnu::noinline]] void MakeRoom(std::size_t width) {
    std::size_t room = std::max(2 * bytes_.size(), kFirstRoom);
    if (bytes_.capacity() >= size_ + width) room = std::min(room, bytes_.capacity());
    bytes_.resize(std::max(size_ + width, room));
  }
  // Stored as it is where the machine is little-endian (one store).
  void Put(std::uint64_t value, std::size_t width) {
    std::uint8_t* at = Grow(width);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(at, &value, width);
    } else {
      for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
  }
  std::vector<std::uint8_t> bytes_;  // the bytes written, then room
  std::size_t size_ = 0;             // of them written
};

// Counts what a Writer given the same fields would append, writing nothing.
class Measure {
 public:
  void U8(std::uint8_t) { size_ += sizeof(std::uint8_t); }
  void U16(std::uint16_t) { size_ += sizeof(std::uint16_t); }
  void U32(std::uint32_t) { size_ += sizeof(std::uint32_t); }
  void U64(std::uint64_t) { size_ += sizeof(std::uint64_t); }
  void I32(std::int32_t) { size_ += sizeof(std::int32_t); }
  void F64(double) { size_ += sizeof(double); }
  template <typename T>
  void Value(T) {
    static_assert(kStreamedValue<T>);
    size_ += sizeof(T);
  }
  void Raw(ConstBytes data) { size_ += data.size(); }
  void Text16(std::u16string_view text) { size_ += sizeof(std::uint32_t) + text.size() * kUtf16UnitBytes; }
  void Text8(std::string_view text) { size_ += sizeof(std::uint32_t) + text.size(); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

// Takes fields in turn. Every read is bounded by the data: a read past the end
// fails the reader and gives zeros (empty texts), so a parser checks Ok() once
// at the end of a record. Counts and lengths that cannot fit the rest fail it
// before anything is allocated.
class Reader {
 public:
  explicit Reader(ConstBytes data) : data_(data) {}
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Get(sizeof(std::uint8_t))); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Get(sizeof(std::uint16_t))); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Get(sizeof(std::uint32_t))); }
  std::uint64_t U64() { return Get(sizeof(std::uint64_t)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() { return std::bit_cast<double>(U64()); }
  // Any integer or double as its own width.
  template <typename T>
  T Value() {
    static_assert(kStreamedValue<T>);
    if constexpr (std::is_same_v<T, double>) return F64();
    else return static_cast<T>(static_cast<std::make_unsigned_t<T>>(Get(sizeof(T))));
  }
  ConstBytes Raw(std::size_t size) {
    if (!ok_ || size > Remaining()) return Failed<ConstBytes>();
    const ConstBytes out = data_.subspan(pos_, size);
    pos_ += size;
    return out;
  }
  std::u16string Text16() {
    const std::uint32_t units = U32();
    if (!ok_ || units > Remaining() / kUtf16UnitBytes) return Failed<std::u16string>();
    std::u16string text(units, u'\0');
    for (char16_t& unit : text) unit = U16();
    return text;
  }
  std::string Text8() {
    const ConstBytes bytes = Raw(U32());
    return std::string(bytes.begin(), bytes.end());
  }
  // A count of items of at least `minSize` bytes each, all of which must fit
  // in the rest.
  std::uint32_t Count(std::size_t minSize) {
    const std::uint32_t count = U32();
    if (!ok_ || (minSize != 0 && count > Remaining() / minSize)) return Failed<std::uint32_t>();
    return count;
  }

 private:
  template <typename T>
  T Failed() {
    ok_ = false;
    return T{};
  }
  std::uint64_t Get(std::size_t width) {
    if (!ok_ || width > Remaining()) return Failed<std::uint64_t>();
    const std::uint64_t value = GetUInt(data_, pos_, width);
    pos_ += width;
    return value;
  }
  ConstBytes data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace plat::le
