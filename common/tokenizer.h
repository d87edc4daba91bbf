#pragma once
// Splits a text into tokens at any of a set of delimiter characters; empty
// fields between delimiters are never returned.
#include <bitset>
#include <string>
#include <string_view>

class CTokenizer {
 public:
  CTokenizer(std::string_view text, std::string_view delimiters);

  // The next token; false (and an empty token) at the end of the text.
  bool Next(std::string& token);
  // New text from its start; the new delimiters are added to those already set.
  void Reset(std::string_view text, std::string_view delimiters);
  // The text from the next non-delimiter on, without moving the position.
  std::string Remainder() const;

 private:
  void AddDelimiters(std::string_view delimiters);
  bool IsDelimiter(char ch) const { return delimiters_.test(static_cast<unsigned char>(ch)); }
  std::size_t SkipDelimiters(std::size_t from) const;

  std::string text_;
  std::bitset<256> delimiters_;
  std::size_t position_ = 0;
};
