#pragma once
// The machine's table of windows, shared by the window functions and the
// message dispatcher (not part of the platform's public interface).
#include <functional>
#include <memory>
#include <string>

#include "platform/win/processes.h"
#include "platform/win/windows.h"

namespace plat {

struct WindowRecord {
  HWND hwnd = nullptr;
  std::string className;
  std::string caption;
  HWND owner = nullptr;
  HWND parent = nullptr;  // set for a child window (a dialog's control)
  int controlId = 0;
  RECT rect{};  // screen coordinates; a child's relative to its parent
  ProcessId process = 0;
  // Shared, so a dispatch keeps the procedure it runs alive when the window
  // is subclassed meanwhile.
  std::shared_ptr<WindowProcedure> proc;
  DWORD style = 0;  // the window's own style bits, without WS_VISIBLE / WS_DISABLED
  bool enabled = true;
  WPARAM font = 0;  // WM_SETFONT's handle
  bool visible = false;
  bool iconic = false;
  bool destroying = false;  // WM_DESTROY sent; handle still valid
  bool destroyed = false;   // handle invalid; record kept while a dispatch runs
  int dispatchDepth = 0;
};

// The record of a valid window handle (created, not yet destroyed); null
// otherwise.
WindowRecord* LiveWindow(HWND hwnd);

// Runs the window's procedure for one message with the current process switched
// to the window's owner and `sender` as the message's sending process. The
// record stays alive until the outermost dispatch to it returns, so a handler
// may destroy its own window.
LRESULT DispatchToWindow(WindowRecord& window, UINT msg, WPARAM wParam, LPARAM lParam,
                         ProcessId sender);

// Called by the dispatcher when a dispatch to the window returns.
void EndDispatch(WindowRecord& window);

void DestroyWindowsOfProcess(ProcessId process);

// The window with the keyboard focus (null: none).
HWND& FocusWindow();
// Whether `hwnd` is `ancestor` or lies below it.
bool IsSelfOrChild(HWND ancestor, HWND hwnd);
// Moves the focus away from `hwnd` (or a window below it), to `to`, with
// the focus messages; for hiding, disabling and destroying.
void MoveFocusAway(HWND hwnd, HWND to);

// Drops posted messages addressed to a destroyed window.
void DiscardPostedMessages(HWND hwnd);

}  // namespace plat
