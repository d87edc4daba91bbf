// Focus, enabled state, styles and client coordinates of windows.
#include "platform/core/errors.h"
#include "platform/win/last_error.h"
#include "platform/win/messages.h"
#include "platform/win/window_table.h"
#include "platform/win/windows.h"

namespace plat {
namespace {

// Sets ERROR_INVALID_WINDOW_HANDLE for a handle that is not live.
WindowRecord* Checked(HWND hwnd) {
  WindowRecord* window = LiveWindow(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Switches the focus and sends the focus messages, the old window first.
HWND SwitchFocus(HWND to) {
  const HWND from = FocusWindow();
  // Refocusing the focused window sends no messages.
  if (from == to) return from;
  // The focus is stored before either message, so GetFocus inside the old window's WM_KILLFOCUS
  // already returns the new window.
  FocusWindow() = to;
  if (WindowRecord* old = LiveWindow(from))
    DispatchToWindow(*old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0, CurrentProcess());
  // The old window's handler may have moved the focus on.
  if (FocusWindow() != to) return from;
  // A null or dead target receives no WM_SETFOCUS.
  if (WindowRecord* next = LiveWindow(to))
    DispatchToWindow(*next, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0, CurrentProcess());
  return from;
}

// The window's top left corner on the screen.
POINT Origin(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return POINT{rect.left, rect.top};
}

}  // namespace

// Either handle null gives false.
bool IsSelfOrChild(HWND ancestor, HWND hwnd) {
  if (!ancestor || !hwnd) return false;
  return ancestor == hwnd || IsChild(ancestor, hwnd);
}

void MoveFocusAway(HWND hwnd, HWND to) {
  // Acts only when the focus lies in hwnd or its children; `to` gets the focus only while live and
  // not being destroyed, otherwise nothing is focused.
  if (!IsSelfOrChild(hwnd, FocusWindow())) return;
  WindowRecord* target = LiveWindow(to);
  SwitchFocus(target && !target->destroying ? to : nullptr);
}

}  // namespace plat

using plat::WindowRecord;

LONG GetWindowLong(HWND hwnd, int index) {
  WindowRecord* window = plat::Checked(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWL_ID: return window->controlId;
    // Visibility and enabled state live in their own fields and are folded back into the style
    // bits here.
    case GWL_STYLE: {
      DWORD style = window->style;
      if (window->visible) style |= WS_VISIBLE;
      if (!window->enabled) style |= WS_DISABLED;
      return static_cast<LONG>(style);
    }
    // Extended styles are not kept, so they read as 0 and writes are dropped.
    case GWL_EXSTYLE: return 0;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  WindowRecord* window = plat::Checked(hwnd);
  if (!window) return 0;
  // Reading the old value first also sets ERROR_INVALID_INDEX for a bad index.
  const LONG old = GetWindowLong(hwnd, index);
  const auto bits = static_cast<DWORD>(value);
  switch (index) {
    case GWL_ID: window->controlId = value; break;
    case GWL_STYLE:
      // Unlike EnableWindow, this changes visible and enabled directly, without WM_ENABLE or
      // moving the focus.
      window->style = bits & ~(WS_VISIBLE | WS_DISABLED);
      window->visible = (bits & WS_VISIBLE) != 0;
      window->enabled = (bits & WS_DISABLED) == 0;
      break;
    case GWL_EXSTYLE: break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* window = plat::Checked(hwnd);
  if (!window) return FALSE;
  // The result is the previous state: TRUE when the window was disabled.
  const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
  const bool enabled = enable != FALSE;
  // The focus leaves before the window is disabled, so a disabled window never holds it.
  if (!enabled && plat::IsSelfOrChild(hwnd, plat::FocusWindow())) plat::MoveFocusAway(hwnd, nullptr);
  // WM_ENABLE goes out only on an actual change.
  if (enabled != window->enabled) {
    window->enabled = enabled;
    plat::DispatchToWindow(*window, WM_ENABLE, enable, 0, plat::CurrentProcess());
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  // A window counts as enabled only if it and every ancestor are; an enabled child of a disabled
  // dialog gives FALSE, as does a parent handle that is no longer live.
  for (WindowRecord* window = plat::LiveWindow(hwnd); window; window = plat::LiveWindow(window->parent)) {
    if (!window->enabled) return FALSE;
    if (!window->parent) return TRUE;
  }
  return FALSE;
}

HWND SetFocus(HWND hwnd) {
  if (hwnd) {
    WindowRecord* window = plat::Checked(hwnd);
    // A window being destroyed is refused without touching the focus; a null hwnd clears the
    // focus.
    if (!window || window->destroying) return nullptr;
  }
  return plat::SwitchFocus(hwnd);
}

HWND GetFocus() { return plat::FocusWindow(); }

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  RECT window{};
  if (!rect || !GetWindowRect(hwnd, &window)) return FALSE;
  *rect = RECT{0, 0, window.right - window.left, window.bottom - window.top};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  if (!point || !plat::Checked(hwnd)) return FALSE;
  const POINT origin = plat::Origin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  if (!point || !plat::Checked(hwnd)) return FALSE;
  const POINT origin = plat::Origin(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  // A null window stands for the screen, with origin 0,0. Example: from origin (100,50) to origin
  // (30,20) gives dx 70, dy 30.
  const POINT start = from ? plat::Origin(from) : POINT{};
  const POINT end = to ? plat::Origin(to) : POINT{};
  const LONG dx = start.x - end.x;
  const LONG dy = start.y - end.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // dx goes in the low word and dy in the high word, each cut to 16 bits.
  return static_cast<int>(static_cast<DWORD>(static_cast<WORD>(dx)) | (static_cast<DWORD>(static_cast<WORD>(dy)) << 16));
}

BOOL PtInRect(const RECT* rect, POINT point) {
  if (!rect) return FALSE;
  // Right and bottom are exclusive: {0,0,10,10} holds (9,9) but not (10,5).
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}
