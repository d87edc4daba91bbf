/*
 * Maps font names to the active design file's font numbers and back. GetFontNumber first asks the
 * file's font map for the name in any kind. It then walks the host's list of known fonts for a
 * valid entry of the wanted kind that the map can number. GetFontNameAndType goes the other way
 * through the font manager. Names go to the host as UTF-16 cut to 259 units and come back as UTF-8
 * cut to 259 bytes.
 */
#include <string>

#include "cad/model/util/uti_func.h"
#include "platform/cad/design_file.h"
#include "platform/cad/fonts.h"
#include "platform/core/textconv.h"

namespace {

constexpr std::size_t kMaxFontNameUnits = 259;  // MAX_PATH - 1
constexpr std::size_t kMaxNameBytes = 259;
constexpr int kNoFont = -1;

std::u16string WideName(const std::string& name) {
  std::u16string wide = plat::Utf8ToUtf16(name);
  wide.resize(plat::Utf16PrefixLength(wide, kMaxFontNameUnits));
  return wide;
}

const void* ActiveDgnFile() { return FontManager::GetMSDgnFileP(mdlModelRef_getActive()); }

// The first known font of the kind and name whose number the file can give.
int FindInKnownFonts(const FontNumMap& map, const std::u16string& name, int kind) {
  FontList* list = FontManager::CreateKnownFontList(nullptr, FONTFILTER_ALL);
  if (list == nullptr) return kNoFont;
  int found = kNoFont;
  // The loop ends at the first match. Entries the map cannot number are skipped, and the list is
  // released on every path after it is created.
  for (std::size_t i = 0; i < list->GetCount() && found == kNoFont; ++i) {
    const Font* entry = list->GetEntry(i);
    if (entry == nullptr || !entry->IsValid()) continue;
    UInt32 number = 0;
    if (map.GetFontNumber(number, *entry, true) != SUCCESS) continue;
    if (entry->GetType() == kind &&
        plat::EqualsNoCase(plat::Utf16ToUtf8(entry->GetName()), plat::Utf16ToUtf8(name))) {
      found = static_cast<int>(number);
    }
  }
  list->Release();
  return found;
}

}  // namespace

int CUtiFunc::GetFontNumber(const std::string& name, int kind) {
  const FontNumMap* map = FontManager::GetFontMap(ActiveDgnFile());
  if (map == nullptr) return kNoFont;
  const std::u16string wide = WideName(name);
  // A font of that name of any kind is taken as it is.
  if (const Font* font = map->FindFontByName(wide.c_str(), FONTFILTER_ALL)) {
    return static_cast<int>(font->GetNumber());
  }
  return FindInKnownFonts(*map, wide, kind);
}

int CUtiFunc::GetFontNameAndType(int number, std::string& name, int& kind) {
  // A negative number is refused here, before the cast to unsigned would turn it into a huge
  // value.
  if (number < 0) return 0;
  const Font* font = FontManager::GetFontByNumber(static_cast<UInt32>(number), ActiveDgnFile());
  if (font == nullptr) return 0;
  std::string text = plat::Utf16ToUtf8(font->GetName());
  text.resize(plat::Utf8PrefixLength(text, kMaxNameBytes));
  kind = font->GetType();
  name = text;
  // An empty name still writes name and kind, but the result is 0.
  return name.empty() ? 0 : 1;
}
