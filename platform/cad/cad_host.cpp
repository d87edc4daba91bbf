/*
 * Keeps one record of the CAD host's process and main window, which a machine reset empties.
 * StartCadHost creates the process only when no recorded process still exists. It then creates and
 * shows the main window while a ProcessScope for that process is open. CadHostProcess and
 * mdlNativeWindow_getMainHandle report the record only while the process exists, so a host whose
 * process has ended reads as not started.
 */
#include "platform/cad/cad_host.h"

#include "platform/core/machine.h"
#include "platform/win/windows.h"

namespace plat::cad {
namespace {

constexpr const char* kMainWindowClass = "CadHostMainFrame";
constexpr const char* kMainWindowCaption = "Design - untitled.dgn";

struct HostState {
  ProcessId process = 0;
  HWND mainWindow = nullptr;
};

HostState& HostRecord() {
  static HostState state;
  return state;
}

const int cadHostRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { HostRecord() = HostState{}; });
  return 0;
}();

// Both tests are needed: an id of 0 means never started, and a recorded id whose process has ended
// counts as not running.
bool Running() { return HostRecord().process != 0 && ProcessExists(HostRecord().process); }

}  // namespace

ProcessId StartCadHost() {
  // A second call while the host runs returns the same process and creates no second window.
  if (Running()) return HostRecord().process;
  HostState& state = HostRecord();
  state.process = CreateProcess(kCadHostImage);
  ProcessScope inHost(state.process);
  state.mainWindow = CreateProcWindow(kMainWindowClass, kMainWindowCaption, nullptr, DefWindowProc);
  ShowWindow(state.mainWindow, SW_SHOW);
  return state.process;
}

ProcessId CadHostProcess() { return Running() ? HostRecord().process : 0; }

}  // namespace plat::cad

HWND mdlNativeWindow_getMainHandle(int) {
  // The stored window is returned only while the process still exists, so a window left from an
  // ended host gives null.
  return plat::cad::CadHostProcess() ? plat::cad::HostRecord().mainWindow : nullptr;
}
