#pragma once
// The font map: which MicroStation font draws each Excel font and style of a
// table when the Excel fonts are not used by name (UseFontOpt 0).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

class CArchive;

// Font kinds of the CAD host.
inline constexpr std::int32_t kFontKindDgn = 1;  // MicroStation resource font
inline constexpr std::int32_t kFontKindTrueType = 2;
inline constexpr std::int32_t kFontKindShx = 3;

// Display-name prefixes and the stand-in for the design file's active font.
inline constexpr char kDgnFontPrefix[] = "(DGN) ";
inline constexpr char kShxFontPrefix[] = "(SHX) ";
inline constexpr char kTrueTypeFontPrefix[] = "(TrueType) ";
inline constexpr char kActiveFontDisplayName[] = "*Active Font*";

inline constexpr char kStyleRegular[] = "Regular";
inline constexpr char kStyleBold[] = "Bold";
inline constexpr char kStyleItalic[] = "Italic";
inline constexpr char kStyleBoldItalic[] = "Bold Italic";

// FontMapRegistryKey: the section of the user's map below the product key.
inline constexpr char kFontMapSection[] = "Gridora\\FontMap";
// The width factor text a new map carries.
inline constexpr char kDefaultWidthFactorText[] = "0.9";

class ExcelFontMap {
 public:
  // Kind prefix plus MicroStation font name ("(TrueType) " alone when unmapped).
  std::string FormatFontDisplayName() const;
  // Sets MicroStation font, kind and number from a display name.
  void ParseFontDisplayName(const std::string& display);
  void SetMsFont(const std::string& name, std::int32_t number, std::int32_t kind);
  // Excel font, style, MicroStation font, font number, kind.
  void Serialize(CArchive& ar);

  bool operator==(const ExcelFontMap&) const = default;

  std::string excelFont;
  std::string style;
  std::string msFont;
  std::int32_t fontNumber = -1;
  std::int32_t kind = kFontKindTrueType;
};

// Writes one value of the user's map; nothing when any text is empty. The
// registry root must have been set by the caller.
BOOL SaveEntryToRegistry(const std::string& excelFont, const std::string& style,
                         const std::string& display);

// "Bold Italic", "Bold", "Italic" or "Regular".
std::string FontStyleFromFlags(bool bold, bool italic);

class ExcelFontMapArray {
 public:
  void AddFont(const std::string& excelFont, bool bold, bool italic);
  int Find(const std::string& excelFont, const std::string& style) const;
  // Copies name, number and kind of the LAST matching entry; outputs are left
  // untouched when nothing matches.
  void Lookup(const std::string& excelFont, const std::string& style, std::string& name,
              std::int32_t& number, std::int32_t& kind) const;
  // The font number of the FIRST matching entry, -1 when none.
  std::int32_t FindFontNumber(const std::string& excelFont, const std::string& style) const;
  std::int32_t FindFontNumberForFlags(const std::string& excelFont, bool bold, bool italic) const;
  void SetMapping(const std::string& excelFont, const std::string& style,
                  const std::string& display);
  // Completes this map from the source; unmapped entries take the default.
  void ApplyFontMap(const ExcelFontMapArray& source, const std::string& defaultDisplay);

  void LoadFromRegistry();
  void SaveToRegistry() const;
  // 1 on success. A failed load leaves the map as it was.
  int LoadFromFile(const std::string& path, HWND owner);
  // 1 on success. The old file survives a failed save.
  int SaveToFile(const std::string& path) const;

  // The map body: int32 1, int32 count, the entries.
  void Serialize(CArchive& ar);

  void RemoveAll() { entries.clear(); }
  int GetSize() const { return static_cast<int>(entries.size()); }
  ExcelFontMap& operator[](int index) { return entries[static_cast<std::size_t>(index)]; }
  const ExcelFontMap& operator[](int index) const {
    return entries[static_cast<std::size_t>(index)];
  }
  bool operator==(const ExcelFontMapArray&) const = default;

  std::vector<ExcelFontMap> entries;
  std::string widthFactorText = kDefaultWidthFactorText;
};
