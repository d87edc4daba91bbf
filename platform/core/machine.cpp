/*
 * Holds the process-wide machine options and the reset hooks, each in a function-local static
 * built on first use, so hooks registered from other files' static initialisers find them ready.
 * ResetMachine stores the new options before running the hooks, so each hook sees them both as its
 * argument and through CurrentMachine.
 */
#include "platform/core/machine.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {

struct Hook {
  ResetHookId id;
  std::function<void(const MachineOptions&)> run;
};

std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

MachineOptions& Options() {
  static MachineOptions options;
  return options;
}

std::string DefaultCDrive() {
  // $XDG_DATA_HOME wins over $HOME, and a variable set to the empty string counts as unset;
  // HOME=/home/u with no XDG_DATA_HOME yields /home/u/.local/share/gridora/drive_c.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/gridora/drive_c";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/gridora/drive_c";
  return {};
}

}  // namespace

void ResetMachine(const MachineOptions& options) {
  Options() = options;
  // A hook may not add or remove hooks; copying keeps the walk safe anyway.
  const std::vector<Hook> hooks = Hooks();
  for (const auto& hook : hooks) hook.run(Options());
}

const MachineOptions& CurrentMachine() { return Options(); }

std::string CDriveFolder() {
  const std::string& folder = Options().cDriveFolder;
  return folder.empty() ? DefaultCDrive() : folder;
}

ResetHookId RegisterResetHook(std::function<void(const MachineOptions&)> hook) {
  // Ids start at 1 and are never reused, so an id kept after its hook was removed removes nothing
  // later.
  static ResetHookId next = 0;
  Hooks().push_back({++next, std::move(hook)});
  return next;
}

void UnregisterResetHook(ResetHookId id) {
  std::erase_if(Hooks(), [id](const Hook& hook) { return hook.id == id; });
}

void LogNotImplemented(const char* operation) {
  std::fprintf(stderr, "gridora platform: not implemented: %s\n", operation);
}

}  // namespace plat
