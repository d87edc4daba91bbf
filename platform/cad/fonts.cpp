/*
 * Keeps one process-wide font catalogue: fonts sorted by number, with a folded name and a UTF-8
 * name per font at the same index. Install replaces the whole catalogue, both on every machine
 * reset (restoring the default set) and through SetFontTable. Each Font pointer and name view
 * handed out is owned by the catalogue and lasts only until the next Install. The FontManager,
 * FontNumMap and FontList calls and the plat::cad helpers all read the catalogue; none of them
 * edit it.
 */
#include "platform/cad/fonts.h"

#include <algorithm>
#include <memory>

#include "platform/cad/design_file.h"
#include "platform/cad/levels.h"
#include "platform/cad/model_svg.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"

namespace {

struct FontState {
  std::vector<std::unique_ptr<Font>> fonts;  // in number order
  // Each font's name in lower case (ASCII letters), in the same order: the
  // writer looks a name up per text.
  std::vector<std::u16string> foldedNames;
  // Each font's name in UTF-8, in the same order: the text measure asks per text.
  std::vector<std::string> names;
};

// Declared ahead because FontCatalog builds its first state from them before their definitions.
const std::vector<plat::cad::FontEntry>& DefaultCadFonts();
FontState MakeState(const std::vector<plat::cad::FontEntry>& entries);

// Holds the default set from the start, so a host that has not reset the
// machine yet still sees fonts.
FontState& FontCatalog() {
  // Built on the first call, so the default set is present even before any reset hook runs.
  static FontState state = MakeState(DefaultCadFonts());
  return state;
}

const std::vector<plat::cad::FontEntry>& DefaultCadFonts() {
  static const std::vector<plat::cad::FontEntry> fonts = {
      {0, "STANDARD", FONTTYPE_RSC},         {1, "WORKING", FONTTYPE_RSC},
      {2, "FANCY", FONTTYPE_RSC},            {3, "ENGINEERING", FONTTYPE_RSC},
      {23, "FILLED", FONTTYPE_RSC},          {100, "Arial", FONTTYPE_TRUETYPE},
      {101, "Times New Roman", FONTTYPE_TRUETYPE}, {102, "Courier New", FONTTYPE_TRUETYPE},
      {103, "Calibri", FONTTYPE_TRUETYPE},   {104, "Tahoma", FONTTYPE_TRUETYPE},
      {105, "Verdana", FONTTYPE_TRUETYPE},   {106, "SimSun", FONTTYPE_TRUETYPE},
      {107, "Swiss 721 BT", FONTTYPE_TRUETYPE}, {108, "Dutch 801 Roman BT", FONTTYPE_TRUETYPE},
      {109, "Cambria", FONTTYPE_TRUETYPE},
      {200, "txt", FONTTYPE_SHX},            {201, "romans", FONTTYPE_SHX},
      {202, "simplex", FONTTYPE_SHX},
  };
  return fonts;
}

bool KnownType(int type) {
  return type == FONTTYPE_RSC || type == FONTTYPE_TRUETYPE || type == FONTTYPE_SHX;
}

// An unknown type maps to 0, so no filter ever selects it.
int FilterBit(int type) {
  switch (type) {
    case FONTTYPE_RSC: return FONTFILTER_RSC;
    case FONTTYPE_TRUETYPE: return FONTFILTER_TRUETYPE;
    case FONTTYPE_SHX: return FONTFILTER_SHX;
    default: return 0;
  }
}

using plat::FoldAscii;

std::u16string FoldedAscii(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = FoldAscii(c);
  return folded;
}

// True when `name` folded equals `folded` (already folded).
bool EqualsFolded(std::u16string_view name, std::u16string_view folded) {
  // Sizes are compared first, so names of different lengths are rejected before any character is
  // folded.
  return name.size() == folded.size() &&
         std::equal(name.begin(), name.end(), folded.begin(),
                    [](char16_t x, char16_t y) { return FoldAscii(x) == y; });
}

bool LessNoCase16(std::u16string_view a, std::u16string_view b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

// Ties on the case-blind name are broken by number, giving a strict order. For example, "arial" 5
// sorts before "Arial" 9.
bool NameOrder(const Font* a, const Font* b) {
  if (LessNoCase16(a->GetName(), b->GetName())) return true;
  if (LessNoCase16(b->GetName(), a->GetName())) return false;
  return a->GetNumber() < b->GetNumber();
}

std::vector<std::unique_ptr<Font>> MakeFonts(const std::vector<plat::cad::FontEntry>& entries) {
  std::vector<std::unique_ptr<Font>> fonts;
  for (const auto& entry : entries)
    fonts.push_back(std::make_unique<Font>(entry.number, plat::Utf8ToUtf16(entry.name),
                                           entry.type, entry.valid));
  // The catalogue's number order comes from this sort, whatever order the entries were given in.
  std::sort(fonts.begin(), fonts.end(),
            [](const auto& a, const auto& b) { return a->GetNumber() < b->GetNumber(); });
  return fonts;
}

FontState MakeState(const std::vector<plat::cad::FontEntry>& entries) {
  // The three vectors are filled in the same loop, so index i names the same font in each.
  FontState state{MakeFonts(entries), {}, {}};
  for (const auto& font : state.fonts) {
    state.foldedNames.push_back(FoldedAscii(font->GetName()));
    state.names.push_back(plat::Utf16ToUtf8(font->GetName()));
  }
  return state;
}

void Install(const std::vector<plat::cad::FontEntry>& entries) { FontCatalog() = MakeState(entries); }

const FontNumMap& TheFontMap() {
  // A single stateless map; its lookups read the current catalogue.
  static const FontNumMap map;
  return map;
}

std::string FontName(UInt32 number) {
  const void* file = FontManager::GetMSDgnFileP(mdlModelRef_getActive());
  const Font* font = FontManager::GetFontByNumber(number, file);
  // With no active model, or an unknown number, the name falls back to text such as "font 7".
  return font ? plat::Utf16ToUtf8(font->GetName()) : "font " + std::to_string(number);
}

void Reset() {
  Install(DefaultCadFonts());
  // Texts in the model's picture name their font, whatever the last machine
  // was told.
  plat::cad::SetSvgFontNameProvider(FontName);
}

// Runs during static initialisation. It registers Reset for every later machine reset and also
// runs it once now.
const int fontsRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Reset(); });
  Reset();
  return 0;
}();

}  // namespace

Font::Font(UInt32 number, std::u16string name, int type, bool valid)
    : number_(number), name_(std::move(name)), type_(type), valid_(valid) {}

const Font* FontList::GetEntry(std::size_t index) const {
  // An index past the end gives null rather than failing.
  return index < entries_.size() ? entries_[index] : nullptr;
}

void FontList::Sort(int order) {
  if (order == FONTLIST_SORT_BY_TYPE) {
    // Fonts are grouped by type number, then ordered by name within a type. The stable sort keeps
    // exact ties in their earlier order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Font* a, const Font* b) {
      return a->GetType() != b->GetType() ? a->GetType() < b->GetType() : NameOrder(a, b);
    });
    return;
  }
  std::stable_sort(entries_.begin(), entries_.end(), NameOrder);
}

// The list was made with new by CreateKnownFontList, so the caller frees it with this call. The
// Font objects it points to stay owned by the catalogue.
void FontList::Release() { delete this; }

const Font* FontNumMap::FindFontByName(const MSWChar* name, int filter) const {
  if (name == nullptr) return nullptr;
  // The name's length taken once, compared with each font's folded name
  // (sizes first): the first font in number order, as a case-blind walk.
  const std::u16string_view wanted(name);
  // Walks in number order, so when two fonts share a name the lower number wins. A font passes
  // only when its type's bit is in filter.
  const FontState& state = FontCatalog();
  for (std::size_t i = 0; i < state.fonts.size(); ++i)
    if (EqualsFolded(wanted, state.foldedNames[i]) && (FilterBit(state.fonts[i]->GetType()) & filter))
      return state.fonts[i].get();
  return nullptr;
}

int FontNumMap::GetFontNumber(UInt32& number, const Font& font, bool /*addIfMissing*/) const {
  for (const auto& known : FontCatalog().fonts) {
    // Matches by address, so only a Font from the current catalogue succeeds; a copy gives ERROR.
    // addIfMissing is ignored.
    if (known.get() == &font) {
      number = font.GetNumber();
      return SUCCESS;
    }
  }
  return ERROR;
}

const void* FontManager::GetMSDgnFileP(DgnModelRefP model) {
  // The returned value is only a non-null token for "there is a model"; only its nullness is ever
  // checked.
  static const char theFile = 0;
  return model ? &theFile : nullptr;
}

const FontNumMap* FontManager::GetFontMap(const void* file) {
  return file ? &TheFontMap() : nullptr;
}

const Font* FontManager::GetFontByNumber(UInt32 number, const void* file) {
  if (file == nullptr) return nullptr;
  for (const auto& font : FontCatalog().fonts)
    if (font->GetNumber() == number) return font.get();
  return nullptr;
}

// The file argument is ignored; every font whose type bit is in filter is listed, in number order.
FontList* FontManager::CreateKnownFontList(const void* /*file*/, int filter) {
  std::vector<const Font*> entries;
  for (const auto& font : FontCatalog().fonts)
    if (FilterBit(font->GetType()) & filter) entries.push_back(font.get());
  return new FontList(std::move(entries));
}

bool mdlFontMgr_isTrueTypeFont(UInt32 fontNumber) {
  for (const auto& font : FontCatalog().fonts)
    if (font->GetNumber() == fontNumber) return font->GetType() == FONTTYPE_TRUETYPE;
  return false;
}

namespace plat::cad {

// A copy of the catalogue in number order, in the same shape SetFontTable takes.
std::vector<FontEntry> FontTable() {
  std::vector<FontEntry> table;
  for (const auto& font : FontCatalog().fonts)
    table.push_back({font->GetNumber(), Utf16ToUtf8(font->GetName()), font->GetType(),
                     font->IsValid()});
  return table;
}

bool SetFontTable(const std::vector<FontEntry>& fonts) {
  std::vector<UInt32> numbers;
  for (const auto& entry : fonts) {
    // An empty name or unknown type rejects the whole table before anything is installed.
    if (entry.name.empty() || !KnownType(entry.type)) return false;
    numbers.push_back(entry.number);
  }
  std::sort(numbers.begin(), numbers.end());
  // Sorting puts duplicates side by side. For example, numbers {5,3,5} sort to {3,5,5},
  // adjacent_find finds the pair, and the catalogue stays as it was.
  if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end()) return false;
  Install(fonts);
  return true;
}

std::string_view TrueTypeFontName(UInt32 number) {
  const FontState& state = FontCatalog();
  for (std::size_t i = 0; i < state.fonts.size(); ++i)
    if (state.fonts[i]->GetNumber() == number)
      return state.fonts[i]->GetType() == FONTTYPE_TRUETYPE ? std::string_view(state.names[i]) : "";
  return {};
}

// The active font is one of the model's active parameters.
UInt32 ActiveFontNumber() {
  // Starts at 0 so the result is defined even if the active-parameter call does not write it.
  UInt32 number = 0;
  mdlParams_getActive(&number, ACTIVEPARAM_FONT);
  return number;
}

void SetActiveFontNumber(UInt32 number) { mdlParams_setActive(&number, ACTIVEPARAM_FONT); }

}  // namespace plat::cad
