#pragma once
// Drawing objects of the simulated desktop: colours, the system colours and
// stock objects, fonts and the one text metric every font measures with.
// Nothing is painted; a device context records what it is asked to draw
// (platform/dialogs/dc.h).
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using COLORREF = DWORD;  // red + 256 * green + 65536 * blue

struct HDC__;
using HDC = HDC__*;
struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;
using HFONT = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;

inline constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
inline constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>((colour >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>((colour >> 16) & 0xFF); }

// System colour indexes.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;

// The fixed system colours (the classic scheme); 0 for an unknown index.
PLATFORM_API COLORREF GetSysColor(int index);

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int DEFAULT_GUI_FONT = 17;

// The stock object's handle; null for an unknown index.
PLATFORM_API HGDIOBJ GetStockObject(int index);

// A brush of one colour (a solid brush); DeleteObject frees it.
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF colour);
// The colour of a solid or stock brush; false for other handles.
namespace plat {
PLATFORM_API bool BrushColour(HBRUSH brush, COLORREF* colour);
}  // namespace plat
PLATFORM_API BOOL DeleteObject(HGDIOBJ object);

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

namespace plat {

// The one text metric: every font of the desktop measures a character (a
// UTF-8 code point) kFontCharWidth pixels wide and a line kFontHeight high,
// with kFontAscent above the base line. The dialog base units follow from it
// (dialog_template.h).
inline constexpr LONG kFontCharWidth = 6;
inline constexpr LONG kFontHeight = 13;
inline constexpr LONG kFontAscent = 10;

// The font dialogs and controls use unless told otherwise.
PLATFORM_API HFONT DialogFont();
// The extent of a text in the one metric.
PLATFORM_API SIZE TextExtent(const char* text, int length = -1);

}  // namespace plat
