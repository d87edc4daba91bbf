// The font lists of the active design file that the font map dialogs offer.
#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/capabilities.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/core/textconv.h"

namespace {

// Font names are kept in 8 bits, at most this many bytes.
constexpr std::size_t kMaxFontNameBytes = 259;

// TrueType and SHX fonts are offered only when the host enables them; every other kind always is.
bool KindIsOffered(int kind) {
  if (kind == FONTTYPE_TRUETYPE) return mdlCapability_isEnabled(CAPABILITY_TRUETYPE_FONTS);
  if (kind == FONTTYPE_SHX) return mdlCapability_isEnabled(CAPABILITY_SHX_FONTS);
  return true;
}

}  // namespace

// Returns what GetFontNameAndType returns; the entry's kind goes in as the starting value and is
// replaced by the kind that comes back.
int CUtiFunc::GetActiveFont(ExcelFontMap& entry) {
  UInt32 number = static_cast<UInt32>(-1);
  mdlParams_getActive(&number, ACTIVEPARAM_FONT);
  entry.fontNumber = static_cast<std::int32_t>(number);
  int kind = entry.kind;
  const int found = GetFontNameAndType(static_cast<int>(number), entry.msFont, kind);
  entry.kind = kind;
  return found;
}

void CUtiFunc::ListKnownFonts(std::vector<ExcelFontMap>& entries) {
  FontList* list = FontManager::CreateKnownFontList(nullptr, FONTFILTER_ALL);
  // Without a list, entries are left as they were.
  if (!list) return;
  list->Sort(FONTLIST_SORT_BY_NAME);
  for (std::size_t i = 0; i < list->GetCount(); ++i) {
    const Font* font = list->GetEntry(i);
    // Null, invalid and unoffered fonts are skipped; names are converted from UTF-16 and cut at
    // the length Utf8PrefixLength gives for kMaxFontNameBytes, and each entry is added with number
    // -1.
    if (!font || !font->IsValid() || !KindIsOffered(font->GetType())) continue;
    std::string name = plat::Utf16ToUtf8(font->GetName());
    name.resize(plat::Utf8PrefixLength(name, kMaxFontNameBytes));
    ExcelFontMap entry;
    entry.SetMsFont(name, -1, font->GetType());
    entries.push_back(entry);
  }
  list->Release();
}
