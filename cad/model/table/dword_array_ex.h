#pragma once
// An array of 32-bit unsigned values that can tell whether it holds a value.
#include <cstddef>
#include <vector>

#include "platform/core/wintypes.h"

class CDWordArrayEx {
 public:
  // True when the value is present; scans from both ends towards the middle.
  bool HasElement(DWORD value) const;

  int Add(DWORD value);
  int GetSize() const { return static_cast<int>(values.size()); }
  DWORD GetAt(int index) const { return values[static_cast<std::size_t>(index)]; }
  void SetAt(int index, DWORD value) { values[static_cast<std::size_t>(index)] = value; }
  void RemoveAt(int index);
  void RemoveAll() { values.clear(); }
  DWORD& operator[](int index) { return values[static_cast<std::size_t>(index)]; }
  DWORD operator[](int index) const { return values[static_cast<std::size_t>(index)]; }

  bool operator==(const CDWordArrayEx&) const = default;

  std::vector<DWORD> values;
};
