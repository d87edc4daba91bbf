/*
 * Routes the host's input events to the running command and keeps the frame of dynamics copies.
 * SendDataPoint and SendReset dispatch on the command kind: a primitive command gets its own
 * callback, and a modify command goes through the locate logic. MoveCursor empties the frame and
 * runs the dynamics with the running flag set. While that flag is set, RecordDisplay clones each
 * TEMPDRAW display into the frame, so DynamicsFrame afterwards holds what the last cursor position
 * drew.
 */
#include "platform/cad/input.h"

#include "platform/cad/command_state.h"
#include "platform/cad/design_model.h"
#include "platform/cad/undo_groups.h"
#include "platform/cad/views.h"
#include "platform/core/machine.h"

namespace plat::cad {
namespace {

struct Frame {
  std::vector<std::unique_ptr<MSElementDescr>> copies;
  bool running = false;  // the dynamics are running now
};

Frame& InputFrame() {
  static Frame frame;
  return frame;
}

// Registered during static initialisation, so every machine reset empties the frame and clears the
// flag.
const int inputRegistered = [] {
  RegisterResetHook([](const MachineOptions&) {
    InputFrame().copies.clear();
    InputFrame().running = false;
  });
  return 0;
}();

}  // namespace

namespace detail {

void RecordDisplay(const MSElementDescr& tree, int drawMode) {
  if (InputFrame().running && drawMode == TEMPDRAW) InputFrame().copies.push_back(CloneTree(tree));
}

}  // namespace detail

void SendDataPoint(const DPoint3d& point, int view) {
  OpenUndoGroup();
  SetCurrentView(view);
  const detail::CommandState& command = detail::Command();
  if (command.kind == CommandKind::Primitive && command.dataPoint)
    command.dataPoint(&point, view);
  else if (command.kind == CommandKind::Modify)
    detail::LocateDataPoint(point, view);
}

void MoveCursor(const DPoint3d& point, int view) {
  OpenUndoGroup();
  SetCurrentView(view);
  InputFrame().copies.clear();
  MdlDynamicsFunc dynamics = detail::Command().dynamics;
  if (!dynamics) return;
  // The flag is set only around the dynamics call, so displays at any other time are not copied
  // into the frame.
  InputFrame().running = true;
  dynamics(&point, view, TEMPDRAW);
  InputFrame().running = false;
}

void SendReset() {
  OpenUndoGroup();
  const detail::CommandState& command = detail::Command();
  if (command.kind == CommandKind::Primitive && command.reset)
    command.reset();
  else if (command.kind == CommandKind::Modify)
    detail::LocateReset();
}

const std::vector<std::unique_ptr<MSElementDescr>>& DynamicsFrame() { return InputFrame().copies; }

}  // namespace plat::cad
