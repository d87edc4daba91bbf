/*
 * Builds the joined text in a local buffer, then frees the old text and copies the buffer in.
 */
#include "cad/model/table/text_block.h"

#include <algorithm>

void TextBlock::Assign(std::u16string_view prefix, std::u16string_view text) {
  char16_t units[kUnits] = {};
  const std::size_t size = prefix.size() + text.size();
  // Eleven units stay in place and are ended by the zero at unit 11; twelve go on the heap.
  if (size > kMarkAt) {
    char16_t* data = new char16_t[size + 1];
    *std::copy(text.begin(), text.end(), std::copy(prefix.begin(), prefix.end(), data)) = u'\0';
    std::memcpy(units, &data, sizeof data);
    units[kMarkAt] = kOnHeap;
  } else {
    std::copy(text.begin(), text.end(), std::copy(prefix.begin(), prefix.end(), units));
  }
  // Only now: the new text may have been read from this block.
  Free();
  std::memcpy(units_, units, sizeof units);
}
