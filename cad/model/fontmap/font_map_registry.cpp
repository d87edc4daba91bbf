// FontMapRegistryKey: the user's map, one REG_SZ value per entry named
// "<Excel font>*<style>" holding the entry's display name.
#include <string>
#include <vector>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "platform/win/registry.h"

namespace {

// LoadFromRegistry splits a value name at the first of these, so the font part never holds one and
// any later one stays in the style.
constexpr char kFontStyleSeparator = '*';

std::string FontMapKeyPath() {
  return std::string("Software\\") + kCompanyProductPath + "\\" + kFontMapSection;
}

}  // namespace

BOOL SaveEntryToRegistry(const std::string& excelFont, const std::string& style,
                         const std::string& display) {
  // An entry with any empty part is refused with FALSE before anything is written; otherwise
  // "Arial" and "Bold" name the value "Arial*Bold".
  if (excelFont.empty() || style.empty() || display.empty()) return FALSE;
  const std::string name = excelFont + kFontStyleSeparator + style;
  return CRegistry::SetString(kFontMapSection, name.c_str(), display.c_str());
}

void ExcelFontMapArray::LoadFromRegistry() {
  // Cleared first, so a load replaces the entries rather than adding to them, and a key with no
  // values leaves none.
  entries.clear();
  std::vector<std::string> names, data;
  CRegistry::EnumValues(HKEY_CURRENT_USER, FontMapKeyPath().c_str(), FALSE, names, data);
  // Names and data are paired by index; a name or data item without a partner is ignored.
  for (std::size_t i = 0; i < names.size() && i < data.size(); ++i) {
    const std::size_t separator = names[i].find(kFontStyleSeparator);
    if (separator == std::string::npos) continue;  // no font, so never kept
    ExcelFontMap entry;
    entry.excelFont = names[i].substr(0, separator);
    entry.style = names[i].substr(separator + 1);
    entry.ParseFontDisplayName(data[i]);
    // Kept only when both name parts and the parsed font are present and the parsed font number is
    // not negative.
    if (!entry.excelFont.empty() && !entry.style.empty() && !entry.msFont.empty() &&
        entry.fontNumber >= 0)
      entries.push_back(entry);
  }
}

void ExcelFontMapArray::SaveToRegistry() const {
  // Only sets one value per entry: values already in the key that match no entry stay, and a
  // failed write is ignored.
  for (const ExcelFontMap& entry : entries)
    SaveEntryToRegistry(entry.excelFont, entry.style, entry.FormatFontDisplayName());
}
