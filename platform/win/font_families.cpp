/*
 * Holds the machine's list of installed font families and enumerates it through EnumFontFamiliesEx
 * as the GDI callback API does. The list is a function-local static seeded with defaults and
 * restored by a reset hook, and plat::SetInstalledFonts replaces it. Each matching pair of family
 * and character set becomes an ENUMLOGFONTEX, built by Describe and passed to the callback, which
 * can stop the walk by returning 0.
 */
#include "platform/win/font_families.h"

#include <algorithm>
#include <cstring>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/last_error.h"

namespace {

// Every described font is reported as regular style and weight 400, whatever the family.
constexpr char kRegularStyle[] = "Regular";
constexpr LONG kRegularWeight = 400;

// A small desktop's families; the Western ones also cover the other European
// sets, as they do on the real desktop.
std::vector<plat::InstalledFont> DefaultFonts() {
  const std::vector<BYTE> european = {ANSI_CHARSET,  GREEK_CHARSET,   TURKISH_CHARSET,
                                      BALTIC_CHARSET, RUSSIAN_CHARSET, EASTEUROPE_CHARSET};
  return {
      {"Arial", european},
      {"Times New Roman", european},
      {"Courier New", european},
      {"Tahoma", european},
      {"Verdana", {ANSI_CHARSET, EASTEUROPE_CHARSET}},
      {"Calibri", european},
      {"SimSun", {GB2312_CHARSET, ANSI_CHARSET}},
      {"Symbol", {SYMBOL_CHARSET}},
      {"Wingdings", {SYMBOL_CHARSET}},
      {"MS Sans Serif", {ANSI_CHARSET}, RASTER_FONTTYPE},
  };
}

// Built from DefaultFonts on first use.
std::vector<plat::InstalledFont>& Fonts() {
  static std::vector<plat::InstalledFont> fonts = DefaultFonts();
  return fonts;
}

const bool kFontFamiliesRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Fonts() = DefaultFonts(); });
  return true;
}();

// The script name written to elfScript; an unlisted set gets an empty name.
const char* ScriptName(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET: return "Western";
    case SYMBOL_CHARSET: return "Symbol";
    case GB2312_CHARSET: return "CHINESE_GB2312";
    case GREEK_CHARSET: return "Greek";
    case TURKISH_CHARSET: return "Turkish";
    case BALTIC_CHARSET: return "Baltic";
    case RUSSIAN_CHARSET: return "Cyrillic";
    case EASTEUROPE_CHARSET: return "Central European";
    default: return "";
  }
}

// Copies at most N-1 bytes and always terminates, so a face longer than 31 characters is cut short
// in a 32-byte field.
template <std::size_t N>
void CopyText(char (&target)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(target, text.data(), n);
  target[n] = 0;
}

ENUMLOGFONTEX Describe(const plat::InstalledFont& font, BYTE charset) {
  ENUMLOGFONTEX described{};
  described.elfLogFont.lfCharSet = charset;
  described.elfLogFont.lfWeight = kRegularWeight;
  CopyText(described.elfLogFont.lfFaceName, font.face);
  CopyText(described.elfFullName, font.face);
  CopyText(described.elfStyle, kRegularStyle);
  CopyText(described.elfScript, ScriptName(charset));
  return described;
}

}  // namespace

int EnumFontFamiliesEx(HDC, const LOGFONT* font, FONTENUMPROC proc, LPARAM lParam, DWORD flags) {
  if (!font || !proc || flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The face may fill all 32 bytes without a terminator, so strnlen bounds it.
  const std::string face(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE));
  int last = 1;
  // A copy: the callback may change the installed list.
  const std::vector<plat::InstalledFont> fonts = Fonts();
  for (const plat::InstalledFont& installed : fonts) {
    // Faces match without regard to case, and an empty face matches every family.
    if (!face.empty() && !plat::EqualsNoCase(face, installed.face)) continue;
    for (BYTE charset : installed.charsets) {
      if (font->lfCharSet != DEFAULT_CHARSET && font->lfCharSet != charset) continue;
      const ENUMLOGFONTEX described = Describe(installed, charset);
      // Only the LOGFONT part is passed, with a null metric. A 0 return ends the enumeration at
      // once with 0; otherwise the latest return value is kept.
      last = proc(&described.elfLogFont, nullptr, installed.type, lParam);
      if (last == 0) return 0;
    }
  }
  return last;
}

namespace plat {

void SetInstalledFonts(std::vector<InstalledFont> fonts) { Fonts() = std::move(fonts); }

const std::vector<InstalledFont>& InstalledFonts() { return Fonts(); }

}  // namespace plat
