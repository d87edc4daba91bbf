/*
 * Reads tokens by moving position_ forward over text_. Next skips delimiters, then takes the run
 * up to the next delimiter; Reset starts again at 0.
 */
#include "common/tokenizer.h"

CTokenizer::CTokenizer(std::string_view text, std::string_view delimiters) : text_(text) {
  AddDelimiters(delimiters);
}

void CTokenizer::AddDelimiters(std::string_view delimiters) {
  // The bitset is indexed by unsigned char, so bytes above 127 map to 128–255 instead of a
  // negative index.
  for (const char ch : delimiters) delimiters_.set(static_cast<unsigned char>(ch));
}

std::size_t CTokenizer::SkipDelimiters(std::size_t from) const {
  while (from < text_.size() && IsDelimiter(text_[from])) ++from;
  return from;
}

bool CTokenizer::Next(std::string& token) {
  token.clear();
  position_ = SkipDelimiters(position_);
  if (position_ >= text_.size()) return false;
  const std::size_t start = position_;
  while (position_ < text_.size() && !IsDelimiter(text_[position_])) ++position_;
  token.assign(text_, start, position_ - start);
  return true;
}

void CTokenizer::Reset(std::string_view text, std::string_view delimiters) {
  text_ = text;
  position_ = 0;
  AddDelimiters(delimiters);
}

std::string CTokenizer::Remainder() const {
  const std::size_t start = SkipDelimiters(position_);
  // Empty when only delimiters remain after the position.
  return start < text_.size() ? text_.substr(start) : std::string();
}
