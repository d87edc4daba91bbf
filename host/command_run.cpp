// gridora-host run: a script of user actions, posted messages pumped after
// each command.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/commands.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/host_session.h"
#include "host/script_actions.h"
#include "host/script_reader.h"
#include "platform/win/whole_file.h"

namespace gridora::host {
namespace {

std::string ReadScriptFile(const std::string& path) {
  std::vector<BYTE> bytes;
  const plat::WholeFileStatus status = plat::ReadRegularFile(path, bytes);
  if (status == plat::WholeFileStatus::NotRegular || status == plat::WholeFileStatus::TooLarge)
    throw HostError(path + ": the script is " + plat::RefusalText(status));
  if (status != plat::WholeFileStatus::Ok) throw HostError(path + ": cannot read the script");
  return std::string(bytes.begin(), bytes.end());
}

std::string At(const std::string& script, int line) { return script + ":" + std::to_string(line) + ": "; }

// Names each failure the system reported and no `expect` named, at its line;
// true when there was one.
bool ReportFailures(const std::string& script, const ScriptActions& actions) {
  std::fflush(stdout);
  for (const ScriptActions::ReportedFailure& failure : actions.Failures())
    std::fprintf(stderr, "gridora-host: %s%s\n", At(script, failure.line).c_str(), failure.text.c_str());
  return !actions.Failures().empty();
}

}  // namespace

int RunScript(const HostArgs& args) {
  const ScriptParse parse = ReadScript(ReadScriptFile(args.target));
  if (parse.errorLine != 0) throw HostError(At(args.target, parse.errorLine) + parse.error);
  HostSession session(args.machineDir);
  session.StartDesktop();
  session.User().ShowFields();
  ScriptActions actions(session, std::filesystem::absolute(args.target).parent_path().string());
  for (const ScriptCommand& command : parse.commands) {
    try {
      actions.Perform(command);
      SaveMachineRegistry();  // what a step changed outlives a crash in a later one
    } catch (const HostError& error) {
      ReportFailures(args.target, actions);
      throw HostError(At(args.target, command.line) + error.what());
    }
  }
  // A script goes on past a failure the system reported (a later line may
  // expect it) but does not succeed.
  const bool failed = ReportFailures(args.target, actions);
  try {
    actions.Finish();  // nothing told ahead may be left unmet
  } catch (const HostError& error) {
    throw HostError(args.target + ": " + error.what());
  }
  return failed ? kExitFailure : kExitSuccess;
}

}  // namespace gridora::host
