#pragma once
// A string array with a two-ended search and a case-blind sort.
#include <string>
#include <string_view>
#include <vector>

using CStringArray = std::vector<std::string>;

class CStringArrayEx : public CStringArray {
 public:
  CStringArrayEx() = default;
  explicit CStringArrayEx(const CStringArray& other) : CStringArray(other) {}

  // Index of an element equal to the text, or -1. Tries the elements from
  // both ends at once: 0, last, 1, second-last, ...
  int Find(std::string_view text, bool noCase) const;
  // Ascending, ignoring case; equal elements keep their order.
  void Sort();
};
