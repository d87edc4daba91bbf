// fuzz-links: gridora_host_core
// The host's script reader takes any text a user wrote. It must stop at a
// line it cannot read with that line's number, never past the script; what
// it reads must be whole (finite points, views 1 to 8, texts where a command
// needs one); and each command written back in its plain form (every
// argument quoted) must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "host/script_reader.h"

namespace {

using gridora::host::ScriptCommand;
using gridora::host::ScriptVerb;

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

bool IsPoint(ScriptVerb verb) {
  return verb == ScriptVerb::Point || verb == ScriptVerb::Cursor || verb == ScriptVerb::SelectAt;
}

std::string Written(const ScriptCommand& command) {
  if (command.verb == ScriptVerb::SelectAt) return "select " + Number(command.x) + " " + Number(command.y);
  std::string line = gridora::host::ScriptVerbWords(command.verb);
  if (IsPoint(command.verb))
    return line + " " + Number(command.x) + " " + Number(command.y) + " " + std::to_string(command.view);
  if (!command.text.empty()) line += " " + Quoted(command.text);
  if (command.verb == ScriptVerb::ExcelSet) line += " " + Quoted(command.value);
  return line;
}

void CheckCommand(const ScriptCommand& command) {
  if (IsPoint(command.verb) && (command.view < 1 || command.view > gridora::host::kViewCount)) std::abort();
  const ScriptCommand written = [&] {
    const auto parse = gridora::host::ReadScript(Written(command));
    if (parse.errorLine != 0 || parse.commands.size() != 1) std::abort();
    return parse.commands.front();
  }();
  if (written.verb != command.verb || written.text != command.text || written.value != command.value ||
      written.x != command.x || written.y != command.y || written.view != command.view)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const std::string text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const auto parse = gridora::host::ReadScript(text);
  if (parse.errorLine < 0 || parse.errorLine > lines || (parse.errorLine != 0) == parse.error.empty()) std::abort();
  int previous = 0;
  for (const ScriptCommand& command : parse.commands) {
    if (command.line <= previous || command.line > lines) std::abort();
    if (parse.errorLine != 0 && command.line >= parse.errorLine) std::abort();
    previous = command.line;
    CheckCommand(command);
  }
  return 0;
}
