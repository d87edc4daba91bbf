// gridora-host: plays the desktop around the three libraries (the CAD host,
// the spreadsheet and the user), loading them by path as the CAD host and the
// spreadsheet would and driving them.
#include <cstdio>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/ending_signals.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/process_heap.h"

namespace {

using namespace gridora::host;

int Dispatch(const HostArgs& args) {
  switch (args.kind) {
    case CommandKind::Help: std::fputs(UsageText().c_str(), stdout); return kExitSuccess;
    case CommandKind::Version: std::printf("gridora-host %s\n", GRIDORA_VERSION); return kExitSuccess;
    case CommandKind::Import: return RunImport(args);
    case CommandKind::Update: return RunUpdate(args);
    case CommandKind::Links: return RunLinks(args);
    case CommandKind::Run: return RunScript(args);
    case CommandKind::Store: return RunStore(args);
  }
  return kExitUsage;
}

void Report(const std::exception& error) {
  std::fflush(stdout);
  std::fprintf(stderr, "gridora-host: %s\n", error.what());
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcessHeap();
  RemoveSaveTemporariesOnEndingSignals();
  HostArgs args;
  try {
    args = ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "gridora-host: %s\n\n%s", error.what(), UsageText().c_str());
    return kExitUsage;
  }
  int code = kExitFailure;
  try {
    code = Dispatch(args);
  } catch (const std::exception& error) {
    Report(error);
  }
  // What the command changed in the registry is kept whether it succeeded or
  // not, as on the desktop; a registry that cannot be saved fails the command.
  try {
    SaveMachineRegistry();
  } catch (const std::exception& error) {
    Report(error);
    code = kExitFailure;
  }
  return code;
}
