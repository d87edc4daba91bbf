#pragma once
// The font of a run of characters while a cell's run list is built: what
// splits runs (name, bold, italic, script) and where the run ends so far. The
// CAD library's class of the same name is another class (its run reader).
#include <cstdint>
#include <string>

#include "platform/core/wintypes.h"

class CCharFont {
 public:
  virtual ~CCharFont() = default;

  // The run's description, "%s|b%d|i%d|s%d|%d": name, bold, italic, script,
  // end index.
  std::string GetKey() const;
  // Same name (ignoring case), bold, italic and script; the end index is not
  // compared.
  bool Compare(const CCharFont& other) const;
  // Takes name, bold, italic and script; keeps the end index.
  void Assign(const CCharFont& other);
  void Reset();

  std::string name;  // 8-bit
  BYTE bold = 0;
  BYTE italic = 0;
  std::int32_t endIndex = -1;  // zero-based index of the run's last character so far
  std::int32_t script = 0;     // 0 normal, 1 subscript, 2 superscript
};
