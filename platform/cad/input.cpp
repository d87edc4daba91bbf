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

Frame& State() {
  static Frame frame;
  return frame;
}

const int registered = [] {
  RegisterResetHook([](const MachineOptions&) {
    State().copies.clear();
    State().running = false;
  });
  return 0;
}();

}  // namespace

namespace detail {

void RecordDisplay(const MSElementDescr& tree, int drawMode) {
  if (State().running && drawMode == TEMPDRAW) State().copies.push_back(CloneTree(tree));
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
  State().copies.clear();
  MdlDynamicsFunc dynamics = detail::Command().dynamics;
  if (!dynamics) return;
  State().running = true;
  dynamics(&point, view, TEMPDRAW);
  State().running = false;
}

void SendReset() {
  OpenUndoGroup();
  const detail::CommandState& command = detail::Command();
  if (command.kind == CommandKind::Primitive && command.reset)
    command.reset();
  else if (command.kind == CommandKind::Modify)
    detail::LocateReset();
}

const std::vector<std::unique_ptr<MSElementDescr>>& DynamicsFrame() { return State().copies; }

}  // namespace plat::cad
