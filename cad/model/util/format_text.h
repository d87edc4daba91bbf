#pragma once
// A printf-style text of any length, for messages that hold paths and names.
#include <cstdio>
#include <string>

template <class... Args>
std::string FormatText(const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}
