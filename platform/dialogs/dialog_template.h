#pragma once
// A dialog template as a library carries it among its resources: caption,
// size and font, and the controls with their ids, classes and places. Sizes
// are dialog units, turned into pixels with the template font's base units.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/win/windows.h"

struct DialogControl {
  int id = 0;
  // "Static", "msctls_progress32", "ComboBox", "Button", "Edit", "SysListView32"
  std::string className{};
  std::string text{};
  DWORD style = 0;  // the control's own bits (BS_, ES_, CBS_, LVS_) and WS_TABSTOP
  int x = 0;  // dialog units, from the dialog's top left corner
  int y = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  bool enabled = true;
  bool group = false;  // starts a group (WS_GROUP): radio buttons group up to the next
};

struct DialogTemplate {
  std::string name;  // "IDD_..." or "#217" for a numbered template
  std::string caption;
  bool visible = false;  // WS_VISIBLE in the template's style
  int width = 0;  // dialog units
  int height = 0;
  std::string fontName{};
  int fontSize = 0;
  std::vector<DialogControl> controls{};  // in creation (tab) order
  int defaultId = 1;  // the button Enter presses (IDOK unless the template says)
};

namespace plat {

// Dialog units to pixels for the templates' 8-point font on a 96 dpi screen:
// a horizontal unit is a quarter of the average character width, a vertical
// one an eighth of the character height.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

inline constexpr int DialogUnitsToPixelsX(int units) {
  return (units * kDialogBaseUnitX + 2) / 4;  // rounded, as MapDialogRect does
}
inline constexpr int DialogUnitsToPixelsY(int units) { return (units * kDialogBaseUnitY + 4) / 8; }

// A control's rectangle in the dialog, in pixels.
inline RECT ControlRect(const DialogControl& control) {
  const LONG left = DialogUnitsToPixelsX(control.x);
  const LONG top = DialogUnitsToPixelsY(control.y);
  return RECT{left, top, left + DialogUnitsToPixelsX(control.width),
              top + DialogUnitsToPixelsY(control.height)};
}

}  // namespace plat
