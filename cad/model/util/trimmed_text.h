#pragma once
// A text without the given characters at either end (white space by default).
#include <string>
#include <string_view>

inline constexpr std::string_view kWhiteSpaceCharacters = " \t\r\n\v\f";

inline std::string TrimmedText(std::string_view text, std::string_view characters = kWhiteSpaceCharacters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}
