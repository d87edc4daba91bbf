/*
 * Wraps a vector of DWORDs with index access and a membership test.
 */
#include "cad/model/table/dword_array_ex.h"

bool CDWordArrayEx::HasElement(DWORD value) const {
  if (values.empty()) return false;
  std::size_t low = 0;
  std::size_t high = values.size() - 1;
  while (low <= high) {
    if (values[low] == value || values[high] == value) return true;
    // With a single element, high would wrap below zero, so the loop stops here.
    if (high == 0) break;
    ++low;
    --high;
  }
  return false;
}

int CDWordArrayEx::Add(DWORD value) {
  values.push_back(value);
  return static_cast<int>(values.size()) - 1;
}

void CDWordArrayEx::RemoveAt(int index) {
  values.erase(values.begin() + index);
}
