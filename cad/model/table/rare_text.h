#pragma once
// A text that nearly every cell leaves empty (a comment, a reserved text):
// one pointer in the cell, and a string on the heap only when there is text.
#include <memory>
#include <string>
#include <string_view>

class RareText {
 public:
  RareText() = default;
  RareText(const RareText& other) { *this = other; }
  RareText& operator=(const RareText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  RareText(RareText&&) noexcept = default;
  RareText& operator=(RareText&&) noexcept = default;

  // An empty text holds nothing on the heap.
  void assign(std::string_view text) {
    if (text.empty()) text_.reset();
    else if (text_) text_->assign(text);
    else text_ = std::make_unique<std::string>(text);
  }
  std::string_view view() const { return text_ ? std::string_view(*text_) : std::string_view(); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const RareText& a, const RareText& b) { return a.view() == b.view(); }

 private:
  std::unique_ptr<std::string> text_;
};
