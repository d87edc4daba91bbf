/*
 * Keeps every timer in one static table keyed by window and id. SetTimer fills the table, and the
 * message pump drains it through TakeDueTimer. Due times are GetTickCount64 milliseconds, so a
 * fixed clock holds every timer until a test moves it. DropDead lazily removes timers of destroyed
 * windows before lookups. Hooks clear the table on reset and drop a process's timers when that
 * process ends.
 */
#include "platform/win/timers.h"

#include <algorithm>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/win/last_error.h"
#include "platform/win/processes.h"
#include "platform/win/time.h"
#include "platform/win/window_table.h"

namespace {

// Ids of timers without a window, clear of the small ids windows use.
constexpr UINT_PTR kFirstThreadTimerId = 0x7FF0;

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC callback = nullptr;
  // The clock millisecond from which it is due.
  std::uint64_t due = 0;
  // The window's process, or the caller's for a timer without a window.
  plat::ProcessId process = 0;
  // The pump round it last fired in; 0 means none.
  std::uint64_t lastRound = 0;
};

struct TimerState {
  std::vector<Timer> timers;
  UINT_PTR nextThreadId = kFirstThreadTimerId;
};

TimerState& TimerTable() {
  static TimerState state;
  return state;
}

const bool kTimersRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { TimerTable() = TimerState{}; });
  plat::RegisterProcessEndHook([](plat::ProcessId process) {
    std::erase_if(TimerTable().timers, [process](const Timer& timer) { return timer.process == process; });
  });
  return true;
}();

Timer* Find(HWND hwnd, UINT_PTR id) {
  for (Timer& timer : TimerTable().timers)
    if (timer.hwnd == hwnd && timer.id == id) return &timer;
  return nullptr;
}

// Timers of destroyed windows are gone.
void DropDead() {
  std::erase_if(TimerTable().timers, [](const Timer& timer) { return timer.hwnd && !plat::LiveWindow(timer.hwnd); });
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
  plat::WindowRecord* window = hwnd ? plat::LiveWindow(hwnd) : nullptr;
  if (hwnd && !window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // With no window the passed id is ignored, so every such call creates a new timer numbered
  // upward from 0x7FF0.
  if (!hwnd) id = TimerTable().nextThreadId++;
  // Example: an elapse of 0 becomes USER_TIMER_MINIMUM.
  const UINT period = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  Timer made{hwnd, id, period, callback, GetTickCount64() + period,
             window ? window->process : plat::CurrentProcess(), 0};
  // Restarting an existing window and id replaces its callback, period and due time.
  if (Timer* existing = Find(hwnd, id)) *existing = made;
  else TimerTable().timers.push_back(made);
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  DropDead();
  const auto removed = std::erase_if(TimerTable().timers, [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

namespace plat {

UINT TimerElapse(HWND hwnd, UINT_PTR id) {
  DropDead();
  const Timer* timer = Find(hwnd, id);
  return timer ? timer->elapse : 0;
}

bool TakeDueTimer(HWND filter, MSG* msg, bool remove, std::uint64_t round) {
  DropDead();
  const std::uint64_t now = GetTickCount64();
  for (Timer& timer : TimerTable().timers) {
    if ((filter && timer.hwnd != filter) || timer.due > now) continue;
    // Even with a short elapse and a running clock, a timer fires at most once in the same
    // non-zero round.
    if (round != 0 && timer.lastRound == round) continue;
    // lParam carries the callback pointer for DispatchMessage.
    if (msg) *msg = MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.callback)};
    // Without remove the timer stays due, so the next call returns it again.
    if (remove) {
      // The next due time counts from now rather than from the missed due time, so skipped periods
      // are not made up.
      timer.due = now + timer.elapse;
      timer.lastRound = round;
    }
    return true;
  }
  return false;
}

}  // namespace plat
