#pragma once
// Texts that nearly every cell leaves empty (the merge area, a comment, a
// reserved text): one pointer in the cell for all of them, and a block on the
// heap only while one of them is not empty.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

template <std::size_t Count>
class RareTexts {
 public:
  RareTexts() = default;
  RareTexts(const RareTexts& other) { *this = other; }
  RareTexts& operator=(const RareTexts& other) {
    if (this != &other) texts_ = other.texts_ ? std::make_unique<Block>(*other.texts_) : nullptr;
    return *this;
  }
  RareTexts(RareTexts&&) noexcept = default;
  RareTexts& operator=(RareTexts&&) noexcept = default;

  // Emptying the last text frees the block.
  void assign(std::size_t which, std::string_view text) {
    if (!texts_) {
      if (text.empty()) return;
      texts_ = std::make_unique<Block>();
    }
    (*texts_)[which].assign(text);
    for (const std::string& kept : *texts_)
      if (!kept.empty()) return;
    texts_.reset();
  }
  std::string_view view(std::size_t which) const {
    return texts_ ? std::string_view((*texts_)[which]) : std::string_view();
  }

  friend bool operator==(const RareTexts& a, const RareTexts& b) {
    for (std::size_t i = 0; i < Count; ++i)
      if (a.view(i) != b.view(i)) return false;
    return true;
  }

 private:
  using Block = std::array<std::string, Count>;
  std::unique_ptr<Block> texts_;
};
