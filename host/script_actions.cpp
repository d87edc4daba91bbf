/*
 * Carries out parsed script commands as the desktop user would. It calls the CAD host's API, the
 * scripted user behind session_.User(), the spreadsheet user excel_ and the drawing lock. Perform
 * wraps each line: it runs the command, delivers posted messages, records the failures shown under
 * that line, prints new shell requests, and then throws the user's failure. Finish is meant for
 * the script's end. Across lines the object keeps the running line number, the unexpected
 * failures, how many shell requests were printed, and each user's password, so a password is asked
 * for only once.
 */
#include "host/script_actions.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "host/drawing.h"
#include "host/host_error.h"
#include "host/host_machine.h"
#include "host/number_text.h"
#include "host/password_prompt.h"
#include "host/store_listing_text.h"
#include "host/user_input.h"
#include "platform/dialogs/owner_draw.h"
#include "platform/win/messages.h"
#include "platform/win/shell_execute.h"
#include "platform/cad/cfgvar.h"
#include "platform/cad/commands.h"
#include "platform/cad/transcript.h"
#include "platform/cad/input.h"
#include "platform/cad/selection.h"
#include "platform/cad/undo_groups.h"
#include "platform/core/textconv.h"

namespace gridora::host {

void ScriptActions::Run(const ScriptCommand& command) {
  switch (command.verb) {
    // The lock is taken before the drawing is made or opened, so no other host can hold it while
    // this one works on it.
    case ScriptVerb::NewDrawing: HoldDrawing(PathOf(command.text)); return NewDrawing(PathOf(command.text));
    case ScriptVerb::OpenDrawing: HoldDrawing(PathOf(command.text)); return OpenDrawing(PathOf(command.text));
    case ScriptVerb::SaveDrawing: return SaveDrawing(PathOf(command.text));
    case ScriptVerb::Svg: return WriteSvg(PathOf(command.text));
    case ScriptVerb::Level: return MakeLevel(command.text);
    case ScriptVerb::Keyin: session_.Keyins().Send(command.text); return;
    case ScriptVerb::Point: return DataPoint(command.x, command.y, command.view);
    case ScriptVerb::Cursor: return CursorAt(command.x, command.y, command.view);
    case ScriptVerb::Reset: return plat::cad::SendReset();
    case ScriptVerb::Undo:
      // Any nonzero result of the undo call is reported as nothing left to undo.
      if (plat::cad::UndoLastGroup() != 0) throw HostError("nothing to undo");
      return;
    case ScriptVerb::SelectAll:
    case ScriptVerb::SelectNone:
    case ScriptVerb::SelectAt: return RunSelect(command);
    case ScriptVerb::Answer: return Answer(command.text, command.line);
    case ScriptVerb::Expect: return Expect(command.text);
    case ScriptVerb::CfgVar: return DefineCfgVar(command.text, command.value);
    case ScriptVerb::StoreList:
      for (const std::string& line : StoreListingLines()) session_.User().Print(line);
      return;
    case ScriptVerb::Dialog:
    case ScriptVerb::File:
    case ScriptVerb::Folder:
    case ScriptVerb::Menu:
    case ScriptVerb::Login:
    // These verbs run nothing yet: they queue what the user is to meet, and it is met when the
    // program shows that dialog, menu or box.
    case ScriptVerb::Document: return session_.User().ExpectModal(ExpectationOf(command));
    // Every remaining verb goes to RunExcel, which throws for any verb that is not a spreadsheet
    // action.
    default: return RunExcel(command);
  }
}

void ScriptActions::Perform(const ScriptCommand& command) {
  // line_ is set first so that every failure collected while this command runs is tagged with its
  // line.
  line_ = command.line;
  try {
    Run(command);
    // Posted messages are delivered before failures are collected, so a failure shown by a handler
    // of this line counts for this line and not for the next.
    Pump();
    CollectFailures();
    ReportShellRequests();
    session_.User().ThrowFailure();
  } catch (const plat::UserActionError& error) {
    // Failures shown before the user's error are recorded too, then the error is thrown again as a
    // HostError.
    CollectFailures();
    throw HostError(error.what());
  }
}

namespace {

// The last prompt the CAD host showed, which says what a command waits for.
std::string LastPrompt() {
  const std::vector<plat::cad::OutputRecord>& transcript = plat::cad::Transcript();
  // The walk runs from the newest record back, so the most recent prompt wins; the result is empty
  // when no prompt was shown.
  for (auto record = transcript.rbegin(); record != transcript.rend(); ++record)
    if (record->kind == plat::cad::OutputKind::Prompt) return record->text;
  return {};
}

}  // namespace

void ScriptActions::Finish() {
  try {
    session_.User().Verify();
  } catch (const plat::UserActionError& error) {
    throw HostError(error.what());
  }
  // A command still running waits for a point or a reset the script never
  // gave: what it was to do is not done (a create places nothing).
  if (plat::cad::RunningCommand() != plat::cad::CommandKind::Default) {
    const std::string prompt = LastPrompt();
    throw HostError("the script ended while a command still waited for input" +
                    (prompt.empty() ? std::string() : " (" + prompt + ")"));
  }
}

void ScriptActions::CollectFailures() {
  // TakeFailures hands each failure over once, so a failure is never recorded twice, and each is
  // tagged with the line that is running.
  for (std::string& text : session_.User().TakeFailures()) failures_.push_back({line_, std::move(text)});
}

void ScriptActions::HoldDrawing(const std::string& hostPath) {
  // The same drawing stays held; a different one releases the old lock before the new one is
  // taken, so at most one is ever held.
  if (drawingLock_.Holds(hostPath)) return;
  drawingLock_.Release();  // one drawing at a time: two held could wait on each other
  drawingLock_ = DrawingLock(hostPath);
}

// A save under another name holds that drawing while it is written.
void ScriptActions::SaveDrawing(const std::string& hostPath) {
  DrawingLock other;
  // When the held lock already covers the target, no second lock is taken on the same drawing.
  if (!drawingLock_.Holds(hostPath)) other = DrawingLock(hostPath);
  SaveDrawingAs(hostPath);
}

void ScriptActions::ReportShellRequests() {
  const std::vector<plat::ShellRequest>& requests = plat::ShellRequests();
  // shellRequestsShown_ counts the requests already printed, so each one is printed once: with 2
  // printed and 3 made, only the third is printed now.
  for (; shellRequestsShown_ < requests.size(); ++shellRequestsShown_) {
    const plat::ShellRequest& request = requests[shellRequestsShown_];
    // A request with an empty verb is printed as "open".
    std::string line = "[shell] " + (request.verb.empty() ? std::string("open") : request.verb) + " " + request.file;
    if (!request.parameters.empty()) line += " " + request.parameters;
    // A result at or below kShellExecuteSuccessLimit is one the shell would fail with.
    if (request.result <= kShellExecuteSuccessLimit) line += " -> not found";
    session_.User().Print(line);
  }
}

std::string ScriptActions::PathOf(const std::string& scriptPath) const {
  const std::filesystem::path path(scriptPath);
  // A relative path is joined to the script's folder: "a.dgn" in folder "/w/s" gives "/w/s/a.dgn",
  // and an absolute path is kept as it is.
  return path.is_absolute() ? path.string() : (std::filesystem::path(folder_) / path).string();
}

void ScriptActions::RunExcel(const ScriptCommand& command) {
  switch (command.verb) {
    // The spreadsheet takes a Windows path, so the host path is converted first.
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
    // Any nonzero result of select-all is treated as a failure.
    if (mdlSelect_allElements() != 0) throw HostError("cannot select all elements");
  } else if (command.verb == ScriptVerb::SelectNone) {
    mdlSelect_freeAll();
  } else if (!SelectAt(command.x, command.y)) {
    throw HostError("no element at that point");
  }
}

// A variable whose expansion breaks the CAD host's bound is a script error
// here, where the line that made it is known, not a silent empty value later.
void ScriptActions::DefineCfgVar(const std::string& name, const std::string& value) {
  if (mdlSystem_defineCfgVar(name.c_str(), value.c_str()) != SUCCESS)
    throw HostError("cannot define the configuration variable '" + name + "'");
  // The buffer has room for one character more than the largest allowed expansion.
  std::vector<char> expanded(kMaxCfgVarExpansion + 1);
  const std::string reference = "$(" + name + ")";
  // The reference "$(NAME)" is expanded at once, so a value too large is reported at this line.
  // Only the too-large result counts here; other results of the expansion are let pass.
  if (mdlSystem_expandCfgVar(expanded.data(), static_cast<int>(expanded.size()), reference.c_str()) ==
      MDLERR_CFGVARTOOLARGE)
    throw HostError("the configuration variable '" + name + "' expands to more than " +
                    std::to_string(kMaxCfgVarExpansion) + " characters or " + std::to_string(kMaxCfgVarReferences) +
                    " references");
}

void ScriptActions::Answer(const std::string& button, int line) {
  int id = 0;
  // ButtonId maps a button's name to its id; a name it does not know is a script error.
  if (!ButtonId(button, id)) throw HostError("'" + button + "' is no button");
  session_.User().QueueAnswer(id, line);
}

namespace {

UINT KeyOf(const std::string& name) {
  if (name == "up") return VK_UP;
  if (name == "down") return VK_DOWN;
  // The reader admits only enter, escape, up and down, so every other name falling to escape
  // covers exactly escape.
  return name == "enter" ? VK_RETURN : VK_ESCAPE;
}

UINT RenderState(const std::string& words) {
  UINT state = 0;
  // The states are found by searching the words, and each one found adds its flag: "selected
  // focus" gives ODS_SELECTED | ODS_FOCUS.
  if (words.find("selected") != std::string::npos) state |= ODS_SELECTED;
  if (words.find("focus") != std::string::npos) state |= ODS_FOCUS;
  if (words.find("disabled") != std::string::npos) state |= ODS_DISABLED;
  return state;
}

int Number(const ScriptCommand& command, std::size_t index) {
  // A number the command did not give reads as 0.
  return index < command.numbers.size() ? command.numbers[index] : 0;
}

}  // namespace

plat::Expectation ScriptActions::ExpectationOf(const ScriptCommand& command) {
  plat::Expectation expectation;
  // The line is set here for the dialog, file, folder and menu cases; the cases that replace the
  // whole expectation set it again afterwards.
  expectation.line = command.line;
  switch (command.verb) {
    case ScriptVerb::Dialog:
      expectation.key = command.text;
      // Each line of the dialog block becomes one action, in script order.
      for (const ScriptCommand& line : command.body) expectation.actions.push_back(ActionOf(line));
      break;
    case ScriptVerb::File:
    case ScriptVerb::Folder:
      expectation.kind = command.verb == ScriptVerb::File ? plat::ExpectationKind::FileDialog
                                                          : plat::ExpectationKind::FolderDialog;
      expectation.cancel = command.cancel;
      // A cancelled file or folder dialog carries no path.
      if (!command.cancel) expectation.path = WindowsPath(PathOf(command.text));
      break;
    case ScriptVerb::Login:
      expectation = command.cancel ? plat::LoginExpectation({}, {})
                                   : plat::LoginExpectation(command.text, PasswordOf(command.text), command.value);
      expectation.line = command.line;
      break;
    case ScriptVerb::Document:
      expectation = plat::DocumentExpectation(command.cancel ? std::string() : command.text);
      expectation.line = command.line;
      break;
    case ScriptVerb::Menu: {
      expectation.kind = plat::ExpectationKind::Menu;
      int id = 0;
      // A positive whole number names a menu command by id; anything else, including 0 or a
      // negative number, names the item by its text.
      if (ParseInteger(command.text, id) && id > 0) expectation.command = static_cast<UINT>(id);
      else expectation.key = command.text;
      break;
    }
    // Only an answer reaches this case, from a line inside a dialog block.
    default: {  // answer
      int id = 0;
      if (!ButtonId(command.text, id)) throw HostError("'" + command.text + "' is no button");
      expectation = plat::BoxExpectation(id);
      expectation.line = command.line;
      break;
    }
  }
  return expectation;
}

plat::UserAction ScriptActions::ActionOf(const ScriptCommand& command) {
  using Kind = plat::UserActionKind;
  plat::UserAction action;
  // The first number is always the control's id, since ReadAction requires one.
  action.control = Number(command, 0);
  action.text = command.text;
  switch (command.verb) {
    case ScriptVerb::Click: action.kind = Kind::Click; break;
    case ScriptVerb::Type: action.kind = Kind::Type; break;
    case ScriptVerb::Pick: action.kind = Kind::Pick; break;
    case ScriptVerb::Rows:
    case ScriptVerb::SeeSelection:
      action.kind = command.verb == ScriptVerb::Rows ? Kind::SelectRows : Kind::ReadSelection;
      // The rows follow the id: "rows 3 1 4" gives control 3 and rows {1, 4}.
      action.rows.assign(command.numbers.begin() + 1, command.numbers.end());
      break;
    case ScriptVerb::DoubleClick:
    case ScriptVerb::SeeCell:
      action.kind = command.verb == ScriptVerb::DoubleClick ? Kind::DoubleClickCell : Kind::ReadCell;
      // The row and column are the second and third numbers, after the id.
      action.row = Number(command, 1);
      action.column = Number(command, 2);
      break;
    case ScriptVerb::Key: action.kind = Kind::Key; action.key = KeyOf(command.text); break;
    case ScriptVerb::Page: action.kind = Kind::Page; break;
    case ScriptVerb::Render:
      action.kind = Kind::Render;
      action.index = Number(command, 1);
      action.state = RenderState(command.text);
      break;
    case ScriptVerb::See: action.kind = Kind::ReadText; break;
    case ScriptVerb::SeeCheck:
    case ScriptVerb::SeeCount:
      action.kind = command.verb == ScriptVerb::SeeCheck ? Kind::ReadCheck : Kind::ReadCount;
      action.index = Number(command, 1);
      break;
    case ScriptVerb::Expect:
      // Checked while the dialog is shown; a miss fails as the dialog's.
      return plat::Call([this, text = command.text](CDialog&) {
        try {
          Expect(text);
        } catch (const HostError& error) {
          throw plat::UserActionError(error.what());
        }
      });
    // A nested dialog, file, folder, menu, login, document or answer inside a block becomes a
    // nested expectation.
    default: return plat::ExpectNested(ExpectationOf(command));
  }
  return action;
}

std::string ScriptActions::PasswordOf(const std::string& user) {
  // The key is lower-cased, so "Admin" and "admin" share one password; it is asked for only the
  // first time.
  const std::string key = plat::ToLowerAscii(user);
  const auto known = passwords_.find(key);
  if (known != passwords_.end()) return known->second;
  const std::string password = ReadPasswordOf(user, "Password for " + user + ": ");
  return passwords_[key] = password;
}

void ScriptActions::Expect(const std::string& text) {
  // Failures shown so far are collected first, so one this line is waiting for is already in
  // failures_ and can be matched.
  CollectFailures();
  if (session_.User().Expect(text)) {
    // A failure the script expected is the outcome it asked for.
    const auto expected = std::find_if(failures_.begin(), failures_.end(), [&](const ReportedFailure& failure) {
      return failure.text.find(text) != std::string::npos;
    });
    if (expected != failures_.end()) failures_.erase(expected);
    return;
  }
  std::string seen;
  // SeenSinceMark gives what was shown since the scripted user's mark, one indented line each, for
  // the error message.
  for (const std::string& shown : session_.User().SeenSinceMark()) seen += "\n  " + shown;
  throw HostError("expected '" + text + "' was not shown" + (seen.empty() ? " (nothing was)" : "; shown:" + seen));
}

}  // namespace gridora::host
