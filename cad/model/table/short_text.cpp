/*
 * Holds a text in the object's 16 bytes: up to 14 in place with its length in the last byte, or
 * else a heap copy whose address and 32-bit length fill the first twelve bytes, flagged by 0xFF in
 * the last.
 */
#include "cad/model/table/short_text.h"

#include <algorithm>

void ShortText::assign(std::string_view text) {
  // Free clears only the length byte, so the owner's byte at 14 survives every assign.
  Free();
  if (text.size() <= kInPlace) {
    std::copy(text.begin(), text.end(), bytes_);
    bytes_[kLengthAt] = static_cast<char>(text.size());
    return;
  }
  char* data = new char[text.size()];
  std::copy(text.begin(), text.end(), data);
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(bytes_, &data, sizeof data);
  std::memcpy(bytes_ + kSizeAt, &size, sizeof size);
  bytes_[kLengthAt] = static_cast<char>(kOnHeap);
}

std::string_view ShortText::view() const {
  if (!OnHeap()) return std::string_view(bytes_, static_cast<std::uint8_t>(bytes_[kLengthAt]));
  std::uint32_t size = 0;
  std::memcpy(&size, bytes_ + kSizeAt, sizeof size);
  return std::string_view(HeapData(), size);
}

void ShortText::Free() {
  if (OnHeap()) delete[] HeapData();
  bytes_[kLengthAt] = 0;
}
