// fuzz-links: gridora_host_core
// A whole host script run as the host runs it: read, then every command
// performed against the platform (no CAD library loaded) on a fresh session
// with a new drawing, then the end-of-script check. Commands that open or
// write files at the script's paths, or drive Excel or key-ins, are passed
// over: the rest (points, selection, undo, answers, expectations, dialog
// blocks however nested, configuration variables however they refer to each
// other) must end in a script error or run, never crash or grow unbounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "host/drawing.h"
#include "host/host_error.h"
#include "host/host_session.h"
#include "host/script_actions.h"
#include "host/script_reader.h"

namespace {

using gridora::host::ScriptVerb;

bool PassedOver(ScriptVerb verb) {
  switch (verb) {
    case ScriptVerb::NewDrawing:
    case ScriptVerb::OpenDrawing:
    case ScriptVerb::SaveDrawing:
    case ScriptVerb::Svg:
    case ScriptVerb::Keyin:
    case ScriptVerb::ExcelOpen:
    case ScriptVerb::ExcelSheet:
    case ScriptVerb::ExcelRange:
    case ScriptVerb::ExcelSet:
    case ScriptVerb::ExcelSave:
    case ScriptVerb::ExcelPress: return true;
    default: return false;
  }
}

void RunScript(const gridora::host::ScriptParse& parse) {
  const std::string folder = gridora::fuzz::MachineFolder();
  gridora::host::HostSession session(folder + "/machine");
  gridora::host::NewDrawing(folder + "/fuzz.dgn");
  gridora::host::ScriptActions actions(session, folder);
  try {
    for (const gridora::host::ScriptCommand& command : parse.commands)
      if (!PassedOver(command.verb)) actions.Perform(command);
    actions.Finish();
  } catch (const gridora::host::HostError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gridora::host::ScriptParse parse =
      gridora::host::ReadScript(std::string(reinterpret_cast<const char*>(data), size));
  RunScript(parse);
  return 0;
}
