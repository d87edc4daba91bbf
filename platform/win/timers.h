#pragma once
// Timers. A timer belongs to a window (or, with a null window, to its
// callback) and falls due by the machine's clock (GetTickCount64): the pump
// then delivers WM_TIMER (wParam the id; lParam the callback, which
// DispatchMessage calls instead of the window's procedure). A timer fires at
// most once per PumpMessages, however late it is, and is due again `elapse`
// milliseconds after it fired. Timers go with their window or process.
#include <cstdint>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/messages.h"

using UINT_PTR = std::uintptr_t;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts or restarts the timer `id` of `hwnd`, returning a non-zero id (with a
// null window, a new id; `id` is ignored). Elapse is held within the minimum
// and maximum. 0 with ERROR_INVALID_WINDOW_HANDLE for a window that is not valid.
PLATFORM_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback);
// FALSE with ERROR_INVALID_PARAMETER when there is no such timer.
PLATFORM_API BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace plat {

// The period of a running timer in milliseconds; 0 when there is none.
PLATFORM_API UINT TimerElapse(HWND hwnd, UINT_PTR id);

// Inside the platform (the message pump): takes a due timer of `filter` (any
// window when null) as a WM_TIMER message. `round` non-zero skips timers that
// fired in that round already. With `remove` the timer is due again later.
bool TakeDueTimer(HWND filter, MSG* msg, bool remove, std::uint64_t round);

}  // namespace plat
