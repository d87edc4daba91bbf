#pragma once
// A name of static storage (a DGN line style or a hatch name), or none. One
// pointer where a string view takes two and a string four: every cell holds
// seven of them, and a large table holds its cells all at once.
#include <cstring>
#include <ostream>
#include <string_view>

class StaticName {
 public:
  constexpr StaticName() = default;
  // The text must outlive every copy: a literal or a table's constant.
  constexpr StaticName(const char* text) : text_(text) {}  // NOLINT: a literal converts, as to a view

  std::string_view view() const { return text_ ? std::string_view(text_) : std::string_view(); }
  operator std::string_view() const { return view(); }  // NOLINT: reads as a view
  const char* data() const { return text_ ? text_ : ""; }
  bool empty() const { return !text_ || !*text_; }
  void clear() { text_ = nullptr; }

  // The same stored text (or both none): then equal in any comparison,
  // without reading the texts.
  bool SameStorage(const StaticName& other) const { return text_ == other.text_; }

  // Names are equal when their texts are, wherever they are stored.
  friend bool operator==(const StaticName& a, const StaticName& b) { return a.view() == b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const StaticName& name) { return out << name.view(); }

 private:
  const char* text_ = nullptr;
};
