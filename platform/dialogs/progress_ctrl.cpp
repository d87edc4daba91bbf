/*
 * Implements the progress bar window class as a per-window ProgressState updated by the handler
 * Handle, which is registered for PROGRESS_CLASS during static initialization through
 * StatefulControlProcedure. CProgressCtrl's methods only send PBM_ messages to the window, so
 * every rule about range, position, step and marquee lives in Handle. The marquee is only recorded
 * as an interval, and plat::ProgressMarqueeInterval reads it back with a private message.
 */
#include "platform/dialogs/progress_ctrl.h"

#include <algorithm>
#include <memory>

#include "platform/dialogs/control_windows.h"

namespace {

constexpr int kInitialHigh = 100;
constexpr int kInitialStep = 10;
// The interval of a marquee started with 0, and our own query of it.
constexpr UINT kDefaultMarqueeInterval = 30;
// A private message outside the PBM_ set lets ProgressMarqueeInterval read the interval, which is
// held only in the window procedure's state.
constexpr UINT kGetMarqueeInterval = WM_USER + 0x7F10;  // (ours)

struct ProgressState {
  int low = 0;
  int high = kInitialHigh;
  int position = 0;
  int step = kInitialStep;
  UINT marquee = 0;  // interval while the marquee runs

  // The upper bound is max(low, high), so with an inverted range (high below low) every value is
  // pinned at low and std::clamp always gets a valid range.
  int Clamped(int value) const { return std::clamp(value, low, std::max(low, high)); }

  // Past the top the bar starts over from the bottom.
  int Wrapped(long long value) const {
    // Works in long long so that position plus step cannot overflow int. Past high the value wraps
    // modulo the span: with 0..100, position 95 and step 10, 105 becomes 0 + 105 % 100 = 5.
    // Exactly high stays high. Below low, as with a negative step, it stops at low. An empty or
    // inverted span always gives low.
    const long long span = static_cast<long long>(high) - low;
    if (span <= 0) return low;
    if (value > high) return static_cast<int>(low + (value - low) % span);
    return Clamped(static_cast<int>(std::max<long long>(value, low)));
  }
};

// The old range packed as PBM_SETRANGE answers it: low word, high word.
LRESULT PackedRange(const ProgressState& state) {
  // Each bound is cut to 16 bits, so a range set with PBM_SETRANGE32 beyond 16 bits comes back
  // truncated here.
  return static_cast<LRESULT>((static_cast<WORD>(state.low)) |
                              (static_cast<DWORD>(static_cast<WORD>(state.high)) << 16));
}

LRESULT SetRange(ProgressState& state, int low, int high) {
  const LRESULT previous = PackedRange(state);
  state.low = low;
  state.high = high;
  // The position is clamped again into the new range: narrowing 0..100 to 0..50 moves position 80
  // to 50.
  state.position = state.Clamped(state.position);
  return previous;
}

LRESULT Handle(ProgressState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Saved before the switch, so SETPOS, DELTAPOS and STEPIT can each answer the position from
  // before the change.
  const int previous = state.position;
  switch (msg) {
    // The 16-bit form takes both bounds from lParam's words as unsigned values, so it cannot set a
    // negative bound.
    case PBM_SETRANGE: return SetRange(state, LOWORD(static_cast<std::uintptr_t>(lParam)),
                                       HIWORD(static_cast<std::uintptr_t>(lParam)));
    case PBM_SETRANGE32: return SetRange(state, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = {state.low, state.high};
      // wParam chooses the answer, with nonzero giving low and zero giving high; a PBRANGE, when
      // one is passed, always receives both bounds.
      return wParam ? state.low : state.high;
    case PBM_SETPOS: state.position = state.Clamped(static_cast<int>(wParam)); return previous;
    case PBM_DELTAPOS: state.position = state.Clamped(previous + static_cast<int>(wParam)); return previous;
    case PBM_GETPOS: return state.position;
    case PBM_SETSTEP: {
      const int oldStep = state.step;
      state.step = static_cast<int>(wParam);
      return oldStep;
    }
    case PBM_GETSTEP: return state.step;
    case PBM_SETMARQUEE:
      // Off when wParam is 0. Otherwise on, with lParam as the interval, or
      // kDefaultMarqueeInterval when lParam is 0.
      state.marquee = wParam ? (lParam ? static_cast<UINT>(lParam) : kDefaultMarqueeInterval) : 0;
      return TRUE;
    case kGetMarqueeInterval: return state.marquee;
    // SETPOS and DELTAPOS clamp, but stepping wraps past the top (see Wrapped).
    case PBM_STEPIT: state.position = state.Wrapped(static_cast<long long>(previous) + state.step); return previous;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

const bool kProgressCtrlRegistered = [] {
  plat::RegisterControlClass(PROGRESS_CLASS, plat::StatefulControlProcedure<ProgressState, Handle>);
  return true;
}();

}  // namespace

void CProgressCtrl::SetRange32(int lower, int upper) {
  ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  // Both bounds come back through the PBRANGE; the message's own answer is not used.
  PBRANGE range{0, 0};
  ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}

int CProgressCtrl::SetPos(int position) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(position), 0));
}

int CProgressCtrl::StepIt() { return static_cast<int>(::SendMessage(m_hWnd, PBM_STEPIT, 0, 0)); }

int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }

int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(step), 0));
}

BOOL CProgressCtrl::SetMarquee(BOOL on, UINT interval) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, PBM_SETMARQUEE, static_cast<WPARAM>(on), interval));
}

namespace plat {

UINT ProgressMarqueeInterval(HWND bar) { return static_cast<UINT>(::SendMessage(bar, kGetMarqueeInterval, 0, 0)); }

}  // namespace plat
