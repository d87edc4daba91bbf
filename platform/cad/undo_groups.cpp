#include "platform/cad/undo_groups.h"

#include <cstddef>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/core/machine.h"

namespace plat::cad {
namespace {

// Undo log lengths at which each group opened, oldest first.
std::vector<std::size_t>& Starts() {
  static std::vector<std::size_t> starts;
  return starts;
}

const int undoGroupsRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Starts().clear(); });
  return 0;
}();

}  // namespace

void OpenUndoGroup() { Starts().push_back(UndoLog().size()); }

int UndoLastGroup() {
  std::size_t length = UndoLog().size();
  auto& starts = Starts();
  // Groups that logged nothing (or whose changes are gone) are dropped.
  while (!starts.empty() && starts.back() >= length) starts.pop_back();
  if (length == 0) return ERROR;
  std::size_t start = starts.empty() ? 0 : starts.back();
  if (!starts.empty()) starts.pop_back();
  while (UndoLog().size() > start) UndoLastChange();
  return SUCCESS;
}

}  // namespace plat::cad
