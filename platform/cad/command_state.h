#pragma once
// Internal state of the running command, shared by the command, input and
// locate files of the CAD stand-in. Not exported.
#include <memory>
#include <vector>

#include "platform/cad/commands.h"
#include "platform/cad/element_descr.h"

namespace plat::cad::detail {

struct CommandState {
  CommandKind kind = CommandKind::Default;
  MdlDataPointFunc dataPoint = nullptr;  // primitive: data point; modify: accept
  MdlResetFunc reset = nullptr;
  MdlResetFunc cleanup = nullptr;
  MdlDynamicsFunc dynamics = nullptr;
};

CommandState& Command();
// Forgets the locate of the running command (a new command, an end).
void ResetLocate();
// Handles a data point or a reset of a modify command.
void LocateDataPoint(const DPoint3d& point, int view);
void LocateReset();
// Called by mdlElmdscr_display: while dynamics run, a display in the
// temporary draw mode is kept as a copy in the dynamics frame.
void RecordDisplay(const MSElementDescr& tree, int drawMode);
// Logs that `call` refused a function type and gives ERROR, its answer.
int RejectedFunctionType(const char* call, int type);

}  // namespace plat::cad::detail
