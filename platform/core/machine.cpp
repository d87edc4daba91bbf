#include "platform/core/machine.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {
namespace {

std::vector<std::function<void(const MachineOptions&)>>& Hooks() {
  static std::vector<std::function<void(const MachineOptions&)>> hooks;
  return hooks;
}

MachineOptions& Options() {
  static MachineOptions options;
  return options;
}

std::string DefaultCDrive() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/gridora/drive_c";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/gridora/drive_c";
  return "/tmp/gridora/drive_c";
}

}  // namespace

void ResetMachine(const MachineOptions& options) {
  Options() = options;
  for (auto& hook : Hooks()) hook(Options());
}

const MachineOptions& CurrentMachine() { return Options(); }

std::string CDriveFolder() {
  const std::string& folder = Options().cDriveFolder;
  return folder.empty() ? DefaultCDrive() : folder;
}

void RegisterResetHook(std::function<void(const MachineOptions&)> hook) {
  Hooks().push_back(std::move(hook));
}

void LogNotImplemented(const char* operation) {
  std::fprintf(stderr, "gridora platform: not implemented: %s\n", operation);
}

}  // namespace plat
