#pragma once
// A cell's UTF-16 text, terminated: up to eleven units in place (a number,
// date or amount of up to ten characters with its mark), a longer one on the
// heap. 24 bytes where a string takes 32 in each of a table's cells, and
// most cells' texts need no block of their own (which would cost 32 more).
#include <cstddef>
#include <cstring>
#include <string_view>

class TextBlock {
 public:
  TextBlock() = default;
  TextBlock(const TextBlock& other) { Assign({}, other.view()); }
  TextBlock& operator=(const TextBlock& other) {
    if (this != &other) Assign({}, other.view());
    return *this;
  }
  TextBlock(TextBlock&& other) noexcept { Take(other); }
  TextBlock& operator=(TextBlock&& other) noexcept {
    if (this != &other) {
      Free();
      Take(other);
    }
    return *this;
  }
  ~TextBlock() { Free(); }

  // `prefix` followed by `text`, as one text; neither may hold a zero unit.
  // An empty one leaves no text.
  void Assign(std::u16string_view prefix, std::u16string_view text);

  bool empty() const { return !OnHeap() && units_[0] == u'\0'; }
  // Null for no text.
  const char16_t* c_str() const {
    if (OnHeap()) return HeapData();
    return units_[0] == u'\0' ? nullptr : units_;
  }
  std::u16string_view view() const {
    const char16_t* text = c_str();
    return text ? std::u16string_view(text) : std::u16string_view();
  }

  friend bool operator==(const TextBlock& a, const TextBlock& b) { return a.view() == b.view(); }

 private:
  static constexpr std::size_t kUnits = 12;
  // In place the last unit is always a terminator or after it; on the heap
  // it holds this mark, and the first bytes the text's address.
  static constexpr std::size_t kMarkAt = kUnits - 1;
  static constexpr char16_t kOnHeap = u'\xFFFF';

  bool OnHeap() const { return units_[kMarkAt] == kOnHeap; }
  char16_t* HeapData() const {
    char16_t* data = nullptr;
    std::memcpy(&data, units_, sizeof data);
    return data;
  }
  void Free() {
    if (OnHeap()) delete[] HeapData();
    std::memset(units_, 0, sizeof units_);
  }
  void Take(TextBlock& other) noexcept {
    std::memcpy(units_, other.units_, sizeof units_);
    std::memset(other.units_, 0, sizeof other.units_);
  }

  char16_t units_[kUnits] = {};
};
