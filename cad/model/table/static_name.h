#pragma once
// A name of static storage (a DGN line style or a hatch name), or none. Two
// bytes: the number of its text among the static names of the process, where
// a pointer takes eight. Every cell holds seven of them, and a large table
// holds its cells all at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

class StaticName {
 public:
  constexpr StaticName() = default;
  // The text must outlive every copy: a literal or a table's constant. Equal
  // texts share one number, whichever storage they came from.
  StaticName(const char* text) : number_(Number(text)) {}  // NOLINT: a literal converts, as to a view

  std::string_view view() const { return std::string_view(data()); }
  operator std::string_view() const { return view(); }  // NOLINT: reads as a view
  const char* data() const { return Text(number_); }
  bool empty() const { return number_ <= kEmptyNumber; }
  void clear() { number_ = kNoneNumber; }

  // The same text (or both none): then equal in any comparison, without
  // reading the texts.
  bool SameStorage(const StaticName& other) const { return number_ == other.number_; }
  // Whether the text is the one at `text`; false does not tell that the
  // texts differ.
  bool SameStorage(const char* text) const { return number_ > kEmptyNumber && Text(number_) == text; }
  // The number of the text: equal exactly when SameStorage is (for a hash).
  std::uint16_t Id() const { return number_; }

  // Names are equal when their texts are.
  friend bool operator==(const StaticName& a, const StaticName& b) {
    return a.number_ == b.number_ || a.view() == b.view();
  }
  friend std::ostream& operator<<(std::ostream& out, const StaticName& name) { return out << name.view(); }

  // Texts are kept in blocks that never move, so a text is read without a
  // lock while another is added; a number reaches a reader only after its
  // text is stored.
  static constexpr std::size_t kBlockSize = 256;
  static constexpr std::size_t kBlockCount = 256;

 private:
  static constexpr std::uint16_t kNoneNumber = 0;
  // Every empty text.
  static constexpr std::uint16_t kEmptyNumber = 1;

  static inline const char* firstBlock_[kBlockSize] = {"", ""};
  static inline const char** blocks_[kBlockCount] = {firstBlock_};

  // The number of a text, registering it the first time; 0 for null.
  static std::uint16_t Number(const char* text);
  static const char*& Slot(std::size_t number);
  // The text of a number ("" for none).
  static const char* Text(std::uint16_t number) { return blocks_[number / kBlockSize][number % kBlockSize]; }

  std::uint16_t number_ = kNoneNumber;
};

// The names of a table whose entries have a `name` text, numbered once: for a
// function-local static, so that taking a name from the table reads no text.
template <typename Entry, std::size_t Count>
std::array<StaticName, Count> StaticNamesOf(const Entry (&table)[Count]) {
  std::array<StaticName, Count> names;
  for (std::size_t i = 0; i < Count; ++i) names[i] = table[i].name;
  return names;
}
