#pragma once
// A cell's font name: one pointer to a text kept once per process, where a
// string takes 32 bytes in every cell of a table (and a table's cells nearly
// all name one font).
#include <ostream>
#include <string>
#include <string_view>

class FontName {
 public:
  // kDefaultCellFontName.
  FontName();
  FontName(std::string_view text) : text_(Keep(text)) {}  // NOLINT: set like a string

  FontName& operator=(std::string_view text) {
    if (*text_ != text) text_ = Keep(text);
    return *this;
  }

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT: reads like a string
  const char* c_str() const { return text_->c_str(); }
  bool empty() const { return text_->empty(); }

  // Equal texts are kept once.
  friend bool operator==(const FontName& a, const FontName& b) { return a.text_ == b.text_; }
  friend bool operator==(const FontName& a, std::string_view b) { return *a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const FontName& name) { return out << *name.text_; }

 private:
  // The kept copy of a text, kept the first time it is asked for.
  static const std::string* Keep(std::string_view text);

  const std::string* text_;
};
