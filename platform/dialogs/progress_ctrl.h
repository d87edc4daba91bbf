#pragma once
// The progress bar control and its class-library object. The bar has a range
// (0 to 100 when made), a position held inside the range and a step (10 when
// made); stepping past the top starts again from the bottom.
#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"
#include "platform/win/messages.h"

inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";
inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_MARQUEE = 0x08;

inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr UINT PBM_SETMARQUEE = WM_USER + 10;
inline constexpr UINT PBM_GETSTEP = WM_USER + 13;

struct PBRANGE {
  int iLow;
  int iHigh;
};

class PLATFORM_API CProgressCtrl : public CWnd {
 public:
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Each returns the position before the call.
  int SetPos(int position);
  int StepIt();
  int GetPos() const;
  // The step before the call.
  int SetStep(int step);
  // Starts (stops) the moving bar, one move per `interval` milliseconds.
  BOOL SetMarquee(BOOL on, UINT interval);
};

namespace plat {

// The interval of a bar's running marquee; 0 when it is stopped.
PLATFORM_API UINT ProgressMarqueeInterval(HWND bar);

}  // namespace plat
