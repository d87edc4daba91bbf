#include "platform/cad/glyph_advances.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/cad/font_substitutes.h"

namespace plat::cad {
namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char32_t kFirstPrintable = 0x20;
constexpr double kUnmeasured = -1;  // cache slots not measured yet
constexpr double kNoGlyph = -2;     // the face has no glyph for the character

// One face of a font file and the advances measured in it so far.
class Face {
 public:
  explicit Face(FT_Face face) : face_(face) { latin_.fill(kUnmeasured); }
  ~Face() { FT_Done_Face(face_); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // The character's advance in ems, or kNoGlyph.
  double Advance(char32_t c) {
    if (c < latin_.size()) {
      double& slot = latin_[c];
      if (slot == kUnmeasured) slot = Measure(c);
      return slot;
    }
    const auto found = others_.find(c);
    if (found != others_.end()) return found->second;
    return others_.emplace(c, Measure(c)).first->second;
  }
  double MissingGlyphAdvance() const { return GlyphAdvance(0); }

 private:
  double Measure(char32_t c) const {
    const FT_UInt glyph = FT_Get_Char_Index(face_, c);
    return glyph == 0 ? kNoGlyph : GlyphAdvance(glyph);
  }
  double GlyphAdvance(FT_UInt glyph) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return double(advance) / face_->units_per_EM;
  }

  FT_Face face_;
  std::array<double, 256> latin_;
  std::unordered_map<char32_t, double> others_;
};

// The file fontconfig chooses for the family and style: the family, its
// metric-compatible family, the kind's DejaVu, in that order of preference.
bool MatchFile(std::string_view family, FaceStyle style, std::string& file, int& index) {
  const FontSubstitute substitute = SubstituteFor(family);
  FcPattern* pattern = FcPatternCreate();
  for (std::string_view name : {family, substitute.metricFamily, FallbackFamily(substitute.generic)})
    if (!name.empty())
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(name).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (found) file = reinterpret_cast<const char*>(path);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  FcPatternDestroy(match);
  return found;
}

// The faces loaded so far, by style and family name as asked (a failed load
// is kept too, as null, so it is tried once).
class FaceStore {
 public:
  static FaceStore& Instance() {
    static FaceStore store;
    return store;
  }
  // Fontconfig's caches, filled by the first match, are handed back at the
  // end of the program, so a leak check at exit sees only what the system
  // itself forgot.
  ~FaceStore() {
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
    if (matched_) FcFini();
  }
  std::mutex& Mutex() { return mutex_; }

  // Null when no file can be loaded for the family. Texts come in long runs
  // of one font, so the last face found is tried first.
  Face* Find(std::string_view family, FaceStyle style) {
    const char styleKey = char('0' + (style.bold ? 1 : 0) + (style.italic ? 2 : 0));
    if (lastKey_.size() == family.size() + 1 && lastKey_[0] == styleKey &&
        std::string_view(lastKey_).substr(1) == family)
      return last_;
    lastKey_.assign(1, styleKey);
    lastKey_ += family;
    auto found = faces_.find(lastKey_);
    if (found == faces_.end()) found = faces_.emplace(lastKey_, Load(family, style)).first;
    last_ = found->second.get();
    return last_;
  }

 private:
  FaceStore() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  std::unique_ptr<Face> Load(std::string_view family, FaceStyle style) {
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
    matched_ = true;
    if (!library_ || !MatchFile(family, style, file, index) ||
        FT_New_Face(library_, file.c_str(), index, &face) != 0)
      return nullptr;
    if (face->units_per_EM == 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    return std::make_unique<Face>(face);
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Face>> faces_;
  std::string lastKey_;  // style digit and family of last_
  Face* last_ = nullptr;
  bool matched_ = false;
};

// Reads the character at `i` (a surrogate pair as one) and moves past it.
char32_t NextCharacter(std::u16string_view text, std::size_t& i) {
  const char16_t unit = text[i++];
  if (unit >= 0xD800 && unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
    return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
  return unit;
}

// The sum of the text's characters' advances (in ems) each taken through
// `each`: U+FEFF and controls take no room, a character the face lacks takes
// the kind's DejaVu advance, else the face's missing glyph.
template <typename Each>
std::optional<double> SumAdvances(std::string_view family, FaceStyle style, std::u16string_view text, Each each) {
  FaceStore& store = FaceStore::Instance();
  const std::lock_guard<std::mutex> lock(store.Mutex());
  Face* face = store.Find(family, style);
  if (!face) return std::nullopt;
  Face* fallback = nullptr;
  double sum = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCharacter(text, i);
    if (c == kByteOrderMark || c < kFirstPrintable) continue;
    double advance = face->Advance(c);
    if (advance == kNoGlyph) {
      if (!fallback) fallback = store.Find(FallbackFamily(SubstituteFor(family).generic), style);
      advance = fallback ? fallback->Advance(c) : kNoGlyph;
      if (advance == kNoGlyph) advance = face->MissingGlyphAdvance();
    }
    sum += each(advance);
  }
  return sum;
}

}  // namespace

std::optional<double> TextAdvanceEms(std::string_view family, FaceStyle style,
                                     std::u16string_view text) {
  return SumAdvances(family, style, text, [](double ems) { return ems; });
}

std::optional<double> TextAdvancePixels(std::string_view family, FaceStyle style, std::u16string_view text,
                                        double pixelsPerEm) {
  return SumAdvances(family, style, text, [&](double ems) { return std::round(ems * pixelsPerEm); });
}

}  // namespace plat::cad
