#pragma once
// The CAD host's font manager: the fonts the machine knows (resource fonts shown
// as DGN, TrueType and SHX fonts), each with its number in the design file's
// font table, looked up by number and by name.
//
// This machine keeps one font table, shared by every design file: the file of
// the host's calls is an opaque address, only tested for null (the host's "no
// file").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/elements.h"

// Font kinds (Font::GetType).
inline constexpr int FONTTYPE_RSC = 1;       // the host's resource fonts, shown as "(DGN)"
inline constexpr int FONTTYPE_TRUETYPE = 2;
inline constexpr int FONTTYPE_SHX = 3;

// Font filters: one bit per kind; 11 selects all three.
inline constexpr int FONTFILTER_RSC = 0x1;
inline constexpr int FONTFILTER_TRUETYPE = 0x2;
inline constexpr int FONTFILTER_SHX = 0x8;
inline constexpr int FONTFILTER_ALL = FONTFILTER_RSC | FONTFILTER_TRUETYPE | FONTFILTER_SHX;

// Orders of FontList::Sort.
inline constexpr int FONTLIST_SORT_BY_NAME = 0;  // name ignoring case, then number
inline constexpr int FONTLIST_SORT_BY_TYPE = 1;  // kind, then name ignoring case

class PLATFORM_API Font {
 public:
  Font(UInt32 number, std::u16string name, int type, bool valid);
  // False for a font the host lists but cannot load (its file is damaged).
  bool IsValid() const { return valid_; }
  const MSWChar* GetName() const { return name_.c_str(); }
  int GetType() const { return type_; }
  UInt32 GetNumber() const { return number_; }

 private:
  UInt32 number_;
  std::u16string name_;
  int type_;
  bool valid_;
};

// A snapshot of known fonts; the caller releases it with Release().
class PLATFORM_API FontList {
 public:
  explicit FontList(std::vector<const Font*> entries) : entries_(std::move(entries)) {}
  std::size_t GetCount() const { return entries_.size(); }
  // Null past the end.
  const Font* GetEntry(std::size_t index) const;
  void Sort(int order);
  void Release();

 private:
  ~FontList() = default;
  std::vector<const Font*> entries_;
};

// The font number map of a design file.
class PLATFORM_API FontNumMap {
 public:
  // A font of the name (ignoring case) and of a kind in the filter; null when none.
  const Font* FindFontByName(const MSWChar* name, int filter) const;
  // SUCCESS and the font's number in this file; ERROR (number untouched) for a
  // font the table does not hold. Every known font has a number here, so
  // `addIfMissing` has nothing to add.
  int GetFontNumber(UInt32& number, const Font& font, bool addIfMissing) const;
};

class PLATFORM_API FontManager {
 public:
  // The design file of a model: non-null for any non-null model.
  static const void* GetMSDgnFileP(DgnModelRefP model);
  // The file's font number map; null without a file.
  static const FontNumMap* GetFontMap(const void* file);
  // Null for an unknown number.
  static const Font* GetFontByNumber(UInt32 number, const void* file);
  // A new list of the known fonts of the kinds in the filter, in number order.
  static FontList* CreateKnownFontList(const void* file, int filter);
};

// True when the font of this number is a TrueType font.
PLATFORM_API bool mdlFontMgr_isTrueTypeFont(UInt32 fontNumber);

namespace plat::cad {

struct FontEntry {
  UInt32 number = 0;
  std::string name;  // UTF-8
  int type = FONTTYPE_RSC;
  bool valid = true;
};

// The machine's font table (the default set after a machine reset).
PLATFORM_API std::vector<FontEntry> FontTable();
// Replaces the font table (tests, host). False, and nothing changed, when two
// entries share a number or an entry has an empty name or an unknown kind.
PLATFORM_API bool SetFontTable(const std::vector<FontEntry>& fonts);

// The name (UTF-8) of the TrueType font of this number; empty for another
// kind or an unknown number. Valid until the font table changes.
PLATFORM_API std::string_view TrueTypeFontName(UInt32 number);

// The active font number: mdlParams_getActive / mdlParams_setActive with
// ACTIVEPARAM_FONT, as a number.
PLATFORM_API UInt32 ActiveFontNumber();
PLATFORM_API void SetActiveFontNumber(UInt32 number);

}  // namespace plat::cad
