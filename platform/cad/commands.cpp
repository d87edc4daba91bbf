/*
 * Tracks the running command in the shared CommandState, plus a small record of the clean-up count
 * and the snap and auto-locate flags. A machine reset clears both together with the locate state.
 * Starting a primitive or modify command first ends every running command, then installs the new
 * state. mdlState_setFunction changes whichever command is running, and the plat::cad getters read
 * the kind and the record.
 */
#include "platform/cad/commands.h"

#include <cstdio>

#include "platform/cad/command_state.h"
#include "platform/core/machine.h"

namespace plat::cad::detail {
namespace {

struct Recorded {
  int cleanups = 0;
  bool accuSnap = false;
  bool autoLocate = false;
};

Recorded& Record() {
  static Recorded recorded;
  return recorded;
}

const int commandsRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    Command() = CommandState{};
    Record() = Recorded{};
    ResetLocate();
  });
  return 0;
}();

// Ends commands until the default one runs; each clean-up runs once, with its
// command already detached, and may start another command.
void EndRunning() {
  // This is a loop because a clean-up may start another command; that command is ended on the next
  // pass, its own clean-up included.
  while (Command().kind != CommandKind::Default) {
    // The clean-up is copied before the state is cleared, because clearing the state drops the
    // pointer.
    MdlResetFunc cleanup = Command().cleanup;
    // The command is detached before its clean-up is called, so the clean-up sees the default
    // command and may install a new one.
    Command() = CommandState{};
    ResetLocate();
    if (cleanup) {
      ++Record().cleanups;
      cleanup();
    }
  }
}

void Install(CommandState state) {
  // Ending first means that a command started by a clean-up is itself ended before `state`
  // replaces it.
  EndRunning();
  Command() = state;
}

}  // namespace

CommandState& Command() {
  static CommandState state;
  return state;
}

int RejectedFunctionType(const char* call, int type) {
  std::fprintf(stderr, "gridora platform: %s: type %d not accepted\n", call, type);
  return ERROR;
}

}  // namespace plat::cad::detail

using plat::cad::CommandKind;
using plat::cad::detail::Command;
using plat::cad::detail::CommandState;

int mdlState_startPrimitive(MdlDataPointFunc dataPoint, MdlResetFunc reset, int, int) {
  // A primitive starts with no clean-up or dynamics; mdlState_setFunction can add them afterwards.
  plat::cad::detail::Install({CommandKind::Primitive, dataPoint, reset, nullptr, nullptr});
  return SUCCESS;
}

int mdlState_startModifyCommand(MdlResetFunc reset, MdlDataPointFunc accept,
                                MdlDynamicsFunc dynamics, MdlResetFunc, MdlResetFunc, int, int,
                                int, int) {
  // The accept function goes into the dataPoint slot; the show and clean arguments are not stored.
  plat::cad::detail::Install({CommandKind::Modify, accept, reset, nullptr, dynamics});
  return SUCCESS;
}

void mdlState_startDefaultCommand() { plat::cad::detail::EndRunning(); }

int mdlState_setFunction(int type, MdlResetFunc function) {
  switch (type) {
    // Only the running command's state changes; a clean-up set while the default command runs is
    // not called by EndRunning, which ends only other kinds.
    case STATE_RESET: Command().reset = function; return SUCCESS;
    case STATE_COMMAND_CLEANUP: Command().cleanup = function; return SUCCESS;
    default: return plat::cad::detail::RejectedFunctionType("mdlState_setFunction", type);
  }
}

int mdlState_setFunction(int type, MdlDynamicsFunc function) {
  if (type != STATE_DYNAMICS) return plat::cad::detail::RejectedFunctionType("mdlState_setFunction", type);
  Command().dynamics = function;
  return SUCCESS;
}

int mdlAccuSnap_enableSnap(int enable) {
  // Any nonzero value enables snapping.
  plat::cad::detail::Record().accuSnap = enable != 0;
  return SUCCESS;
}

void mdlAutoLocate_enable(int enable, int, int) {
  plat::cad::detail::Record().autoLocate = enable != 0;
}

namespace plat::cad {

CommandKind RunningCommand() { return detail::Command().kind; }
int CleanupCount() { return detail::Record().cleanups; }
bool AccuSnapEnabled() { return detail::Record().accuSnap; }
bool AutoLocateEnabled() { return detail::Record().autoLocate; }

}  // namespace plat::cad
