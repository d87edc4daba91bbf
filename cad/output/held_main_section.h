#pragma once
// The options' main section key, held open while a table's texts are
// written. The writer reads the shift setting per text (a value may change
// between two texts); with the key held, a read is one query instead of
// opening the product and section keys and closing them again per text.
#include "platform/core/wintypes.h"

class HeldMainSection {
 public:
  // The key is opened (and so created when missing) by the first read, as an
  // unheld read would.
  HeldMainSection();
  ~HeldMainSection();
  HeldMainSection(const HeldMainSection&) = delete;
  HeldMainSection& operator=(const HeldMainSection&) = delete;

  // The held key, opened on the first call; null when it cannot be opened.
  HKEY Key();

 private:
  HKEY key_ = nullptr;
  bool opened_ = false;
  HeldMainSection* outer_ = nullptr;
};

// The main section's DWORD `name` as CRegistry::GetInt reads it, through the
// innermost held key when one is held.
int MainSectionInt(const char* name, int defaultValue);
