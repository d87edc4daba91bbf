#pragma once
// A text that is nearly always short (a cell address such as "$CV$1000"): up
// to 14 bytes in place, a longer one on the heap, and one byte for its owner
// (kept through every change of the text). 16 bytes where a string takes 32
// and a flag beside it 8 more: a table holds every cell at once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class ShortText {
 public:
  ShortText() = default;
  ShortText(const ShortText& other) { *this = other; }
  ShortText& operator=(const ShortText& other) {
    if (this != &other) {
      assign(other.view());
      bytes_[kSpareAt] = other.bytes_[kSpareAt];
    }
    return *this;
  }
  ShortText(ShortText&& other) noexcept { Take(other); }
  ShortText& operator=(ShortText&& other) noexcept {
    if (this != &other) {
      Free();
      Take(other);
    }
    return *this;
  }
  ~ShortText() { Free(); }

  void assign(std::string_view text);
  std::string_view view() const;

  // The owner's byte: 0 until set.
  std::uint8_t spare() const { return static_cast<std::uint8_t>(bytes_[kSpareAt]); }
  void set_spare(std::uint8_t value) { bytes_[kSpareAt] = static_cast<char>(value); }

  friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }

 private:
  static constexpr std::size_t kInPlace = 14;
  static constexpr std::size_t kSpareAt = 14;
  // The last byte: the length of a text in place, or this for one on the heap.
  static constexpr std::size_t kLengthAt = 15;
  static constexpr std::uint8_t kOnHeap = 0xFF;
  // On the heap: the text's address, then its length.
  static constexpr std::size_t kSizeAt = sizeof(char*);

  bool OnHeap() const { return static_cast<std::uint8_t>(bytes_[kLengthAt]) == kOnHeap; }
  char* HeapData() const {
    char* data = nullptr;
    std::memcpy(&data, bytes_, sizeof data);
    return data;
  }
  void Free();
  void Take(ShortText& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kLengthAt] = 0;
  }

  char bytes_[kLengthAt + 1] = {};
};
