#pragma once
// The font families installed on the desktop, as GDI enumerates them: each
// family once per character set it covers. The list belongs to the machine
// (plat::SetInstalledFonts); a fresh machine has a small desktop's families,
// several of them in more than one set.
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

struct HDC__;
using HDC = HDC__*;
struct TEXTMETRIC;

inline constexpr int LF_FACESIZE = 32;
inline constexpr int LF_FULLFACESIZE = 64;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;

inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

// What the callback receives: the LOGFONT comes first, so a callback may take
// it as a LOGFONT.
struct ENUMLOGFONTEX {
  LOGFONT elfLogFont;
  char elfFullName[LF_FULLFACESIZE];
  char elfStyle[LF_FACESIZE];
  char elfScript[LF_FACESIZE];
};

// Gets each family and set; returning 0 stops the enumeration. The metric is
// not given here (null).
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metric, DWORD fontType, LPARAM lParam);

// Calls `proc` for the installed families matching `font`: an empty face
// name means every family, DEFAULT_CHARSET every character set (one call per
// family and set), another set only families covering it. The value the last
// call returned; 1 when nothing matched. `flags` must be 0.
PLATFORM_API int EnumFontFamiliesEx(HDC dc, const LOGFONT* font, FONTENUMPROC proc, LPARAM lParam, DWORD flags);

namespace plat {

struct InstalledFont {
  std::string face;
  std::vector<BYTE> charsets;
  DWORD type = TRUETYPE_FONTTYPE;
};

// Replaces the installed families (in enumeration order) until the machine is
// reset.
PLATFORM_API void SetInstalledFonts(std::vector<InstalledFont> fonts);
PLATFORM_API const std::vector<InstalledFont>& InstalledFonts();

}  // namespace plat
