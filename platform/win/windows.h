#pragma once
// Top-level windows of the simulated desktop: a caption, an owner process and a
// procedure that handles the messages sent or posted to the window. The same
// message number means different things to different windows (WM_USER + n), so
// messages are always dispatched by target window.
#include <functional>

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

namespace plat {

// Creates a hidden top-level window owned by the current process. `owner` may
// be null. The procedure receives WM_CREATE before this returns; when it
// answers -1 the window is destroyed again and null is returned. A bad owner
// handle fails with ERROR_INVALID_WINDOW_HANDLE.
PLATFORM_API HWND CreateProcWindow(const char* className, const char* caption, HWND owner,
                                   WindowProcedure procedure);

// Owner window given at creation (null when none or the handle is invalid).
PLATFORM_API HWND WindowOwner(HWND hwnd);

}  // namespace plat

PLATFORM_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Finds a top-level window by class name and caption, both compared without
// regard to case; a null argument matches any. Hidden windows are found too.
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
PLATFORM_API BOOL SetWindowText(HWND hwnd, const char* text);

// Destroys the window and the windows it owns (those first), sending WM_DESTROY
// and WM_NCDESTROY. Only the owning process may destroy a window
// (ERROR_ACCESS_DENIED otherwise).
PLATFORM_API BOOL DestroyWindow(HWND hwnd);

// Returns the id of the window's thread and stores its process id; 0 for an
// invalid handle.
PLATFORM_API DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
