#pragma once
// Where the size dialogs and the Scale page's template exchange find the
// size lists: the registry section of the sheet's mode, or the lists of a
// loaded template that the sheet holds until OK; the dialogs' own OK writes
// the section at once either way.
#include <string>

inline constexpr char kColumnWidthsName[] = "ColumnWidths";
inline constexpr char kRowHeightsName[] = "RowHeights";
inline constexpr char kFontSizesName[] = "FontSizes";

// A loaded template's lists (empty from a template older than the lists),
// held by the options sheet from the load to OK (written then) or Cancel
// (dropped).
struct HeldSizeLists {
  bool held = false;
  std::string columnWidths;
  std::string rowHeights;
  std::string fontSizes;
};

class SizeListSource {
 public:
  // `held` may be null: then the registry alone.
  SizeListSource(int mode, HeldSizeLists* held) : mode_(mode), held_(held) {}

  // `name` is one of the three names above; empty when nothing is stored.
  std::string Read(const char* name) const;
  // Into the registry section, and into the held lists when there are some
  // (so that the sheet's OK does not put back what the dialog replaced).
  void Write(const char* name, const std::string& text) const;

 private:
  std::string* Held(const char* name) const;

  int mode_;
  HeldSizeLists* held_;
};

// Writes held lists into the section of `mode`; nothing when none are held.
void WriteHeldSizeLists(const HeldSizeLists& held, int mode);
