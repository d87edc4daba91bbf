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

HostState& State() {
  static HostState state;
  return state;
}

const int registered = [] {
  RegisterResetHook([](const MachineOptions&) { State() = HostState{}; });
  return 0;
}();

bool Running() { return State().process != 0 && ProcessExists(State().process); }

}  // namespace

ProcessId StartCadHost() {
  if (Running()) return State().process;
  HostState& state = State();
  state.process = CreateProcess(kCadHostImage);
  ProcessScope inHost(state.process);
  state.mainWindow = CreateProcWindow(kMainWindowClass, kMainWindowCaption, nullptr, DefWindowProc);
  ShowWindow(state.mainWindow, SW_SHOW);
  return state.process;
}

ProcessId CadHostProcess() { return Running() ? State().process : 0; }

}  // namespace plat::cad

HWND mdlNativeWindow_getMainHandle(int) {
  return plat::cad::CadHostProcess() ? plat::cad::State().mainWindow : nullptr;
}
