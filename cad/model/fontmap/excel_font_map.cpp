/*
 * Keeps a font map as a list of Excel font and style entries, matched case-insensitively on both,
 * each with its MicroStation font, number and kind. AddFont skips a pair already present, but a
 * map may still hold duplicates, and then the lookups differ: Lookup takes the last match,
 * FindFontNumber the first, and Find whichever its two-ended scan reaches first. ApplyFontMap
 * fills each entry from a source map through Lookup, falling back to a default display name.
 */
#include "cad/model/fontmap/excel_font_map.h"

#include "platform/core/textconv.h"

namespace {

// Names are mostly written alike: the same bytes are equal without folding
// case character by character.
bool SameNoCase(const std::string& a, const std::string& b) { return a == b || plat::EqualsNoCase(a, b); }

bool Matches(const ExcelFontMap& entry, const std::string& excelFont, const std::string& style) {
  return SameNoCase(entry.excelFont, excelFont) && SameNoCase(entry.style, style);
}

}  // namespace

std::string ExcelFontMap::FormatFontDisplayName() const {
  const char* prefix = kTrueTypeFontPrefix;
  // Any kind but DGN and SHX takes the TrueType prefix; kind 3 with msFont "romans" gives "(SHX)
  // romans".
  if (kind == kFontKindDgn) prefix = kDgnFontPrefix;
  if (kind == kFontKindShx) prefix = kShxFontPrefix;
  return prefix + msFont;
}

void ExcelFontMap::SetMsFont(const std::string& name, std::int32_t number, std::int32_t fontKind) {
  msFont = name;
  fontNumber = number;
  kind = fontKind;
}

std::string FontStyleFromFlags(bool bold, bool italic) {
  if (bold && italic) return kStyleBoldItalic;
  if (bold) return kStyleBold;
  if (italic) return kStyleItalic;
  return kStyleRegular;
}

void ExcelFontMapArray::AddFont(const std::string& excelFont, bool bold, bool italic) {
  const std::string style = FontStyleFromFlags(bold, italic);
  if (Find(excelFont, style) >= 0) return;
  ExcelFontMap entry;
  entry.excelFont = excelFont;
  entry.style = style;
  entries.push_back(entry);
}

// Scans from both ends towards the middle: 0, last, 1, last but one, ...
int ExcelFontMapArray::Find(const std::string& excelFont, const std::string& style) const {
  int front = 0;
  int back = GetSize() - 1;
  // With four entries the order is 0, 3, 1, 2, so duplicates at 1 and 3 return 3; with an odd
  // count the middle entry is tested twice.
  while (front <= back) {
    if (Matches((*this)[front], excelFont, style)) return front;
    if (Matches((*this)[back], excelFont, style)) return back;
    ++front;
    --back;
  }
  return -1;
}

void ExcelFontMapArray::Lookup(const std::string& excelFont, const std::string& style,
                               std::string& name, std::int32_t& number,
                               std::int32_t& kind) const {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!Matches(*it, excelFont, style)) continue;
    name = it->msFont;
    number = it->fontNumber;
    kind = it->kind;
    return;
  }
}

std::int32_t ExcelFontMapArray::FindFontNumber(const std::string& excelFont,
                                               const std::string& style) const {
  for (const ExcelFontMap& entry : entries)
    if (Matches(entry, excelFont, style)) return entry.fontNumber;
  return -1;
}

std::int32_t ExcelFontMapArray::FindFontNumberForFlags(const std::string& excelFont, bool bold,
                                                       bool italic) const {
  return FindFontNumber(excelFont, FontStyleFromFlags(bold, italic));
}

void ExcelFontMapArray::SetMapping(const std::string& excelFont, const std::string& style,
                                   const std::string& display) {
  const int index = Find(excelFont, style);
  // A pair not in the map is ignored.
  if (index >= 0) (*this)[index].ParseFontDisplayName(display);
}

void ExcelFontMapArray::ApplyFontMap(const ExcelFontMapArray& source,
                                     const std::string& defaultDisplay) {
  for (ExcelFontMap& entry : entries) {
    ExcelFontMap found;
    // found starts with an empty name and number -1, so when the source has no match the first
    // branch is skipped.
    source.Lookup(entry.excelFont, entry.style, found.msFont, found.fontNumber, found.kind);
    if (!found.msFont.empty() && found.fontNumber >= 0) {
      entry.msFont = found.msFont;
      entry.fontNumber = found.fontNumber;
      entry.kind = found.kind;
    } else if (entry.msFont.empty() || entry.fontNumber < 0) {
      entry.ParseFontDisplayName(defaultDisplay);
    }
  }
}
