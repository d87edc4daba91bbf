// fuzz-links: gridora_host_core
// The host's script reader takes any text a user wrote. It must stop at a
// line it cannot read with that line's number, never past the script; what
// it reads must be whole (finite points, views 1 to 8, texts where a command
// needs one, dialog actions only inside dialog blocks); and each command
// written back in its plain form (every text quoted, a block with its lines
// and its end) must read back the same.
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

// Words that the reader takes as they are, unquoted (a quoted key or render
// state would read as text).
bool WrittenPlain(ScriptVerb verb) { return verb == ScriptVerb::Key || verb == ScriptVerb::Render; }

std::string Written(const ScriptCommand& command) {
  if (command.verb == ScriptVerb::SelectAt) return "select " + Number(command.x) + " " + Number(command.y);
  std::string line = gridora::host::ScriptVerbWords(command.verb);
  if (IsPoint(command.verb))
    return line + " " + Number(command.x) + " " + Number(command.y) + " " + std::to_string(command.view);
  for (int number : command.numbers) line += " " + std::to_string(number);
  if (command.cancel) line += " cancel";
  const bool mayBeEmpty = command.verb == ScriptVerb::Type || command.verb == ScriptVerb::See ||
                          command.verb == ScriptVerb::SeeCell;
  if (!command.text.empty() || (mayBeEmpty && !command.numbers.empty()))
    line += " " + (WrittenPlain(command.verb) ? command.text : Quoted(command.text));
  if (command.verb == ScriptVerb::ExcelSet || command.verb == ScriptVerb::CfgVar) line += " " + Quoted(command.value);
  if (command.verb == ScriptVerb::Login && !command.value.empty()) line += " " + Quoted(command.value);
  if (command.verb == ScriptVerb::Dialog) {
    for (const ScriptCommand& inner : command.body) line += "\n" + Written(inner);
    line += "\nend";
  }
  return line;
}

bool Same(const ScriptCommand& a, const ScriptCommand& b) {
  if (a.verb != b.verb || a.text != b.text || a.value != b.value || a.x != b.x || a.y != b.y || a.view != b.view ||
      a.numbers != b.numbers || a.cancel != b.cancel || a.body.size() != b.body.size())
    return false;
  for (std::size_t i = 0; i < a.body.size(); ++i)
    if (!Same(a.body[i], b.body[i])) return false;
  return true;
}

void CheckBlock(const ScriptCommand& command, bool inBlock) {
  if (gridora::host::IsDialogAction(command.verb) && !inBlock) std::abort();
  if (IsPoint(command.verb) && (command.view < 1 || command.view > gridora::host::kViewCount)) std::abort();
  for (const ScriptCommand& inner : command.body) CheckBlock(inner, true);
}

void CheckCommand(const ScriptCommand& command) {
  CheckBlock(command, false);
  const auto parse = gridora::host::ReadScript(Written(command));
  if (parse.errorLine != 0 || parse.commands.size() != 1 || !Same(parse.commands.front(), command)) std::abort();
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
