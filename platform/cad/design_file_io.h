#pragma once
// Little-endian byte writer and bounded reader of the design file format.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace plat::cad::detail {

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) { Put(v, 2); }
  void U32(std::uint32_t v) { Put(v, 4); }
  void U64(std::uint64_t v) { Put(v, 8); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Str16(const std::u16string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) U16(c);
  }
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  std::vector<std::uint8_t>& Data() { return bytes_; }

 private:
  void Put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

// Every read is bounded by the data; a read past the end marks the reader
// failed and gives zeros, so a parser checks Ok() once at the end of a record.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Get(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
  std::uint64_t U64() { return Get(8); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    const std::uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::u16string Str16() {
    const std::uint32_t n = U32();
    if (!ok_ || n > Remaining() / 2) {
      ok_ = false;
      return {};
    }
    std::u16string s(n, u'\0');
    for (auto& c : s) c = U16();
    return s;
  }
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    if (!ok_ || n > Remaining()) {
      ok_ = false;
      return {};
    }
    auto out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  // A count of records of at least `minSize` bytes each that must fit in the rest.
  std::uint32_t Count(std::size_t minSize) {
    const std::uint32_t n = U32();
    if (!ok_ || (minSize && n > Remaining() / minSize)) ok_ = false;
    return ok_ ? n : 0;
  }

 private:
  std::uint64_t Get(int n) {
    if (!ok_ || Remaining() < std::size_t(n)) {
      ok_ = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t(data_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

std::uint32_t Crc32(std::span<const std::uint8_t> data);

}  // namespace plat::cad::detail

#include <memory>

struct MSElementDescr;

namespace plat::cad::detail {

// One element with its components, as stored in the design file.
void WriteTree(ByteWriter& out, const MSElementDescr& tree);
// Null when the bytes are not a valid tree (also for nesting deeper than the
// file format allows).
std::unique_ptr<MSElementDescr> ReadTree(ByteReader& in);

}  // namespace plat::cad::detail
