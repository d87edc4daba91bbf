#pragma once
// Top-level windows of the simulated desktop: a caption, an owner process and a
// procedure that handles the messages sent or posted to the window. The same
// message number means different things to different windows (WM_USER + n), so
// messages are always dispatched by target window.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// System metrics (GetSystemMetrics answers fixed values, see windows.cpp).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// GetWindowLong indexes.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_ID = -12;

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

PLATFORM_API BOOL PtInRect(const RECT* rect, POINT point);
PLATFORM_API BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
PLATFORM_API BOOL OffsetRect(RECT* rect, int dx, int dy);
PLATFORM_API BOOL InflateRect(RECT* rect, int dx, int dy);

namespace plat {

// The screen of the simulated desktop, in pixels.
inline constexpr LONG kScreenWidth = 1920;
inline constexpr LONG kScreenHeight = 1080;

// Creates a hidden top-level window owned by the current process. `owner` may
// be null. The procedure receives WM_CREATE before this returns; when it
// answers -1 the window is destroyed again and null is returned. A bad owner
// handle fails with ERROR_INVALID_WINDOW_HANDLE.
PLATFORM_API HWND CreateProcWindow(const char* className, const char* caption, HWND owner,
                                   WindowProcedure procedure);

// Creates a visible child window (a dialog's control) of `parent`, with its
// control id and its rectangle relative to the parent. The parent owns it: it
// goes with the parent. Null with ERROR_INVALID_WINDOW_HANDLE for a bad parent.
PLATFORM_API HWND CreateChildWindow(const char* className, const char* text, HWND parent, int id,
                                    const RECT& rect, WindowProcedure procedure);

// A child window with a style (WS_VISIBLE and WS_DISABLED decide whether it
// starts shown and enabled; WS_GROUP starts a group, the other bits are the
// control's own) and a text.
PLATFORM_API HWND CreateChildWindowEx(const char* className, const char* text, DWORD style,
                                      HWND parent, int id, const RECT& rect, WindowProcedure procedure);

// Replaces the window's procedure and hands back the old one, which the new
// one calls for what it leaves to it (subclassing). Null procedure for a bad
// handle.
PLATFORM_API WindowProcedure SetWindowProcedure(HWND hwnd, WindowProcedure procedure);

// The live child windows of `parent`, in creation order.
PLATFORM_API std::vector<HWND> ChildWindows(HWND parent);

// Owner window given at creation (null when none or the handle is invalid).
PLATFORM_API HWND WindowOwner(HWND hwnd);

// The window's whole text (empty for a bad handle).
PLATFORM_API std::string WindowTextOf(HWND hwnd);
// Whether the window is of that class (letter case ignored).
PLATFORM_API bool IsWindowClass(HWND hwnd, const char* className);

}  // namespace plat

PLATFORM_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Finds a top-level window by class name and caption, both compared without
// regard to case; a null argument matches any. Hidden windows are found too;
// child windows never.
PLATFORM_API HWND FindWindow(const char* className, const char* caption);

PLATFORM_API BOOL IsWindow(HWND hwnd);
PLATFORM_API BOOL IsWindowVisible(HWND hwnd);
PLATFORM_API BOOL IsIconic(HWND hwnd);
// Returns nonzero when the window was visible before the call.
PLATFORM_API BOOL ShowWindow(HWND hwnd, int command);
PLATFORM_API BOOL SetForegroundWindow(HWND hwnd);
PLATFORM_API HWND GetForegroundWindow();
// Activates a window of the calling process; returns the previously active
// window of that process, null on failure.
PLATFORM_API HWND SetActiveWindow(HWND hwnd);
PLATFORM_API HWND GetActiveWindow();

// Copies at most maxCount - 1 bytes of the caption (never splitting a
// character) and a terminating zero; returns the bytes copied.
PLATFORM_API int GetWindowText(HWND hwnd, char* buffer, int maxCount);
PLATFORM_API int GetWindowTextLength(HWND hwnd);
// The window's class name, as GetWindowText copies a caption; 0 for a bad handle.
PLATFORM_API int GetClassName(HWND hwnd, char* buffer, int maxCount);
PLATFORM_API BOOL SetWindowText(HWND hwnd, const char* text);

// Destroys the window and the windows it owns (those first), sending WM_DESTROY
// and WM_NCDESTROY. Only the owning process may destroy a window
// (ERROR_ACCESS_DENIED otherwise).
PLATFORM_API BOOL DestroyWindow(HWND hwnd);

// Returns the id of the window's thread and stores its process id; 0 for an
// invalid handle.
PLATFORM_API DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// The child of `dialog` with that control id; null with
// ERROR_CONTROL_ID_NOT_FOUND (or ERROR_INVALID_WINDOW_HANDLE for a bad dialog).
PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
// A child's control id; 0 for a top-level window or a bad handle.
PLATFORM_API int GetDlgCtrlID(HWND hwnd);
// A child's parent, else the owner of a top-level window.
PLATFORM_API HWND GetParent(HWND hwnd);
// Whether `hwnd` is a child (or a child's child) of `parent`.
PLATFORM_API BOOL IsChild(HWND parent, HWND hwnd);

// The window's rectangle in screen coordinates.
PLATFORM_API BOOL GetWindowRect(HWND hwnd, RECT* rect);
// Places the window: screen coordinates for a top-level window, the parent's
// for a child.
PLATFORM_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PLATFORM_API int GetSystemMetrics(int index);

// Z order places and flags of SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<std::intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<std::intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2)))
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Moves and sizes the window unless told not to; HWND_TOPMOST puts it above
// every window that is not topmost, HWND_NOTOPMOST takes that away, other
// places keep it. Shows or hides it on request.
PLATFORM_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Paints the window at once (the desktop counts these).
PLATFORM_API BOOL UpdateWindow(HWND hwnd);

namespace plat {

// Whether a window is topmost; how often it was painted with UpdateWindow.
PLATFORM_API bool IsTopmostWindow(HWND hwnd);
PLATFORM_API int WindowUpdateCount(HWND hwnd);

}  // namespace plat
// The style bits (WS_VISIBLE and WS_DISABLED reflect the window's state) or
// the control id. SetWindowLong answers the old value; changing WS_VISIBLE or
// WS_DISABLED this way changes the state without messages.
PLATFORM_API LONG GetWindowLong(HWND hwnd, int index);
PLATFORM_API LONG SetWindowLong(HWND hwnd, int index, LONG value);

// Sends WM_ENABLE on a change. Nonzero when the window was disabled before.
// Disabling the window that has the focus leaves the focus nowhere.
PLATFORM_API BOOL EnableWindow(HWND hwnd, BOOL enable);
// A child is enabled only while its parent is.
PLATFORM_API BOOL IsWindowEnabled(HWND hwnd);

// Gives the keyboard focus to a window: WM_KILLFOCUS to the old one (wParam:
// the new), then WM_SETFOCUS to the new one (wParam: the old). Answers the
// window that had it. Null (focus unchanged) for a bad handle or a window
// being destroyed; null as the argument takes the focus away.
// Hiding the focus window (or a window holding it) gives the focus to the
// hidden window's parent; destroying it leaves the focus nowhere.
PLATFORM_API HWND SetFocus(HWND hwnd);
PLATFORM_API HWND GetFocus();

// The client area: windows of the desktop have no frame, so it is the
// window's rectangle moved to (0, 0), and client coordinates count from the
// window's top left corner.
PLATFORM_API BOOL GetClientRect(HWND hwnd, RECT* rect);
PLATFORM_API BOOL ScreenToClient(HWND hwnd, POINT* point);
PLATFORM_API BOOL ClientToScreen(HWND hwnd, POINT* point);
// Moves `count` points from `from`'s client coordinates into `to`'s (null:
// the screen); answers the horizontal move in the low word, the vertical in
// the high word.
PLATFORM_API int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
