#pragma once
// A cell's UTF-16 text: one pointer to a terminated block on the heap, null
// for no text. A string takes 32 bytes in each of a table's cells.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

class TextBlock {
 public:
  TextBlock() = default;
  TextBlock(const TextBlock& other) { assign(other.view()); }
  TextBlock& operator=(const TextBlock& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  TextBlock(TextBlock&&) noexcept = default;
  TextBlock& operator=(TextBlock&&) noexcept = default;

  // The text up to its first zero unit; an empty one frees the block.
  void assign(std::u16string_view text) { Assign(text.substr(0, text.find(u'\0')), {}); }
  // `prefix` followed by `text`, as one text.
  void Assign(std::u16string_view prefix, std::u16string_view text) {
    if (prefix.empty() && text.empty()) {
      units_.reset();
      return;
    }
    auto units = std::make_unique_for_overwrite<char16_t[]>(prefix.size() + text.size() + 1);
    char16_t* end = std::copy(prefix.begin(), prefix.end(), units.get());
    *std::copy(text.begin(), text.end(), end) = u'\0';
    units_ = std::move(units);
  }

  bool empty() const { return !units_; }
  // Null for no text.
  const char16_t* c_str() const { return units_.get(); }
  std::u16string_view view() const { return units_ ? std::u16string_view(units_.get()) : std::u16string_view(); }

  friend bool operator==(const TextBlock& a, const TextBlock& b) { return a.view() == b.view(); }

 private:
  std::unique_ptr<char16_t[]> units_;
};
