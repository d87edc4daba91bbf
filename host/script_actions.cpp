#include "host/script_actions.h"

#include <filesystem>

#include "host/drawing.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/user_input.h"
#include "platform/cad/input.h"
#include "platform/cad/selection.h"
#include "platform/cad/undo_groups.h"

namespace gridora::host {

void ScriptActions::Run(const ScriptCommand& command) {
  switch (command.verb) {
    case ScriptVerb::NewDrawing: return NewDrawing(PathOf(command.text));
    case ScriptVerb::OpenDrawing: return OpenDrawing(PathOf(command.text));
    case ScriptVerb::SaveDrawing: return SaveDrawingAs(PathOf(command.text));
    case ScriptVerb::Svg: return WriteSvg(PathOf(command.text));
    case ScriptVerb::Keyin: session_.Keyins().Send(command.text); return;
    case ScriptVerb::Point: return DataPoint(command.x, command.y, command.view);
    case ScriptVerb::Cursor: return CursorAt(command.x, command.y, command.view);
    case ScriptVerb::Reset: return plat::cad::SendReset();
    case ScriptVerb::Undo:
      if (plat::cad::UndoLastGroup() != 0) throw HostError("nothing to undo");
      return;
    case ScriptVerb::SelectAll:
    case ScriptVerb::SelectNone:
    case ScriptVerb::SelectAt: return RunSelect(command);
    case ScriptVerb::Answer: return Answer(command.text);
    case ScriptVerb::Expect: return Expect(command.text);
    default: return RunExcel(command);
  }
}

std::string ScriptActions::PathOf(const std::string& scriptPath) const {
  const std::filesystem::path path(scriptPath);
  return path.is_absolute() ? path.string() : (std::filesystem::path(folder_) / path).string();
}

void ScriptActions::RunExcel(const ScriptCommand& command) {
  switch (command.verb) {
    case ScriptVerb::ExcelOpen: return excel_.Open(WindowsPath(PathOf(command.text)));
    case ScriptVerb::ExcelSheet: return excel_.ActivateSheet(command.text);
    case ScriptVerb::ExcelRange: return excel_.SelectRange(command.text);
    case ScriptVerb::ExcelSet: return excel_.SetCell(command.text, command.value);
    case ScriptVerb::ExcelSave: return excel_.Save();
    case ScriptVerb::ExcelPress: return excel_.Press(command.text);
    default: throw HostError("no action for this command");
  }
}

void ScriptActions::RunSelect(const ScriptCommand& command) {
  if (command.verb == ScriptVerb::SelectAll) {
    if (mdlSelect_allElements() != 0) throw HostError("cannot select all elements");
  } else if (command.verb == ScriptVerb::SelectNone) {
    mdlSelect_freeAll();
  } else if (!SelectAt(command.x, command.y)) {
    throw HostError("no element at that point");
  }
}

void ScriptActions::Answer(const std::string& button) {
  int id = 0;
  if (!ButtonId(button, id)) throw HostError("'" + button + "' is no button");
  session_.User().QueueAnswer(id);
}

void ScriptActions::Expect(const std::string& text) {
  if (session_.User().Expect(text)) return;
  std::string seen;
  for (const std::string& shown : session_.User().SeenSinceMark()) seen += "\n  " + shown;
  throw HostError("expected '" + text + "' was not shown" + (seen.empty() ? " (nothing was)" : "; shown:" + seen));
}

}  // namespace gridora::host
