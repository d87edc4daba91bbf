/*
 * Simulates GDI objects as plain numbers. Stock objects are the fixed handles kStockBase plus
 * their index, and each solid brush takes the next number from kBrushBase, with its colour kept in
 * one process-wide map. DeleteObject removes a brush from that map. BrushColour looks a handle up
 * there first and falls back to the five stock brush colours. A machine reset replaces the whole
 * state, so brush numbering starts again at kBrushBase, while system colours and text extents are
 * computed without any state.
 */
#include "platform/win/gdi.h"

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/core/machine.h"
#include "platform/core/textconv.h"

namespace {

// Stock objects have fixed handles; made brushes count up from another base.
constexpr std::uintptr_t kStockBase = 0x7F00;
// Brush numbers start far above the stock range (0x7F00 to 0x7F11, since kStockCount is 18), so a
// handle is never both a brush and a stock object.
constexpr std::uintptr_t kBrushBase = 0x9F000;
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

struct GdiState {
  std::map<std::uintptr_t, COLORREF> brushes;
  std::uintptr_t next = kBrushBase;
};

GdiState& Gdi() {
  static GdiState state;
  return state;
}

const bool kGdiRegistered = [] {
  // Replacing the state drops every brush and restarts numbering at kBrushBase, so brush handles
  // from before a reset no longer resolve.
  plat::RegisterResetHook([](const plat::MachineOptions&) { Gdi() = GdiState{}; });
  return true;
}();

std::uintptr_t ObjectKey(HGDIOBJ object) { return reinterpret_cast<std::uintptr_t>(object); }

bool StockBrushColour(std::uintptr_t key, COLORREF* colour) {
  // Handles that are not stock brushes, including NULL_BRUSH and the pens, reach the default case
  // and report no colour.
  switch (static_cast<int>(key - kStockBase)) {
    case WHITE_BRUSH: *colour = RGB(255, 255, 255); return true;
    case LTGRAY_BRUSH: *colour = RGB(192, 192, 192); return true;
    case GRAY_BRUSH: *colour = RGB(128, 128, 128); return true;
    case DKGRAY_BRUSH: *colour = RGB(64, 64, 64); return true;
    case BLACK_BRUSH: *colour = RGB(0, 0, 0); return true;
    default: return false;
  }
}

}  // namespace

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    default: return 0;
  }
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= kStockCount) return nullptr;
  return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<std::uintptr_t>(index));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiState& state = Gdi();
  const std::uintptr_t key = state.next++;
  // The top byte is cleared, so 0x01FF0000 is stored as 0x00FF0000, pure blue.
  state.brushes[key] = colour & 0x00FFFFFF;
  return reinterpret_cast<HBRUSH>(key);
}

// TRUE when a brush was erased or the handle lies in the stock range (pens and the font included),
// and stock handles stay valid afterwards; any other handle gives FALSE.
BOOL DeleteObject(HGDIOBJ object) {
  // Stock objects are never deleted, and deleting them is harmless.
  return Gdi().brushes.erase(ObjectKey(object)) > 0 || (ObjectKey(object) >= kStockBase && ObjectKey(object) < kStockBase + kStockCount)
             ? TRUE
             : FALSE;
}

namespace plat {

bool BrushColour(HBRUSH brush, COLORREF* colour) {
  COLORREF found = 0;
  const std::uintptr_t key = ObjectKey(brush);
  if (auto it = Gdi().brushes.find(key); it != Gdi().brushes.end()) found = it->second;
  else if (!StockBrushColour(key, &found)) return false;
  if (colour) *colour = found;
  return true;
}

HFONT DialogFont() { return GetStockObject(DEFAULT_GUI_FONT); }

SIZE TextExtent(const char* text, int length) {
  const std::string_view view = !text ? std::string_view{} : length < 0 ? std::string_view(text)
                                                                         : std::string_view(text, static_cast<std::size_t>(length));
  LONG characters = 0;
  for (const char c : view)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // count code points, not bytes
  // Example: "héllo" is 6 bytes but 5 code points, since the second byte of é matches 10xxxxxx,
  // giving {30, 13}.
  return SIZE{characters * kFontCharWidth, kFontHeight};
}

}  // namespace plat
