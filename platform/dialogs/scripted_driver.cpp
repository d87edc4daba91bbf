/*
 * Implements the scripted user: free builder functions make UserAction and Expectation values, and
 * ScriptedUserDriver keeps them in pending_, a first-in first-out queue that each modal, file,
 * folder, menu, login or selection answer takes from the front after checking its kind. Message
 * boxes differ: an unmatched box gets its default button and the queue is left alone.
 * RunModalDialog plays a dialog's actions in order through RunAction, which hands the Read kinds
 * to RunRead. Every failure goes through Fail, which keeps the first message in failure_ and
 * throws UserActionError; Verify and ThrowFailure throw that kept message again.
 */
#include "platform/dialogs/scripted_driver.h"

#include <cstdio>

#include "platform/core/textconv.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/list_ctrl.h"
#include "platform/pw/store_dialogs.h"
#include "platform/win/menus.h"
#include "platform/win/messages.h"
#include "platform/win/shell_browse.h"

namespace plat {
namespace {

// The "?" after the switch covers a value outside the enum.
const char* KindName(ExpectationKind kind) {
  switch (kind) {
    case ExpectationKind::Dialog: return "dialog";
    case ExpectationKind::FileDialog: return "file dialog";
    case ExpectationKind::FolderDialog: return "folder dialog";
    case ExpectationKind::Menu: return "menu";
    case ExpectationKind::MessageBox: return "message box";
    case ExpectationKind::Login: return "login dialog";
    case ExpectationKind::DocumentSelect: return "document selection";
  }
  return "?";
}

std::string Describe(const Expectation& expectation) {
  std::string text = std::string(KindName(expectation.kind));
  if (!expectation.key.empty()) text += " '" + expectation.key + "'";
  if (expectation.line > 0) text += " (line " + std::to_string(expectation.line) + ")";
  return text;
}

// Two lowercase hex digits per channel, so RGB(255, 0, 0) gives "#ff0000"; the seven characters
// and the terminator fit the 16-byte buffer.
std::string Hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

// Left, top, right, bottom joined by commas, as in "0,0,80,16".
std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// The command of the menu item whose text (without "&") is `text`.
UINT CommandByText(HMENU menu, const std::string& text) {
  // Searches depth first: a popup's items are searched before the items that follow it, and the
  // popup's own text is never compared. The first match in menu order wins, every '&' is dropped
  // before comparing, case is ignored, and 0 means no item matched.
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    if (HMENU popup = GetSubMenu(menu, position)) {
      if (UINT inner = CommandByText(popup, text)) return inner;
      continue;
    }
    char item[256];
    GetMenuString(menu, static_cast<UINT>(position), item, sizeof item, MF_BYPOSITION);
    std::string shown;
    for (const char* c = item; *c; ++c)
      if (*c != '&') shown += *c;
    if (EqualsNoCase(shown, text)) return GetMenuItemID(menu, position);
  }
  return 0;
}

}  // namespace

UserAction Click(int control) { return UserAction{UserActionKind::Click, control}; }
UserAction Type(int control, std::string text) { return UserAction{UserActionKind::Type, control, std::move(text)}; }
UserAction Pick(int control, std::string text) { return UserAction{UserActionKind::Pick, control, std::move(text)}; }

UserAction SelectRowsAction(int control, std::vector<int> rows) {
  UserAction action{UserActionKind::SelectRows, control};
  action.rows = std::move(rows);
  return action;
}

UserAction DoubleClick(int control, int row, int column) {
  UserAction action{UserActionKind::DoubleClickCell, control};
  action.row = row;
  action.column = column;
  return action;
}

UserAction Key(UINT key) {
  UserAction action{UserActionKind::Key};
  action.key = key;
  return action;
}

// A page switch names no control, so control is 0 and text holds the tab text or index.
UserAction Page(std::string tab) { return UserAction{UserActionKind::Page, 0, std::move(tab)}; }

UserAction Call(std::function<void(CDialog&)> call) {
  UserAction action{UserActionKind::Call};
  action.call = std::move(call);
  return action;
}

// The expectation is held through a shared_ptr so the action stays copyable; RunAction queues a
// copy only when the action runs.
UserAction ExpectNested(Expectation expectation) {
  UserAction action{UserActionKind::Expect};
  action.nested = std::make_shared<Expectation>(std::move(expectation));
  return action;
}

Expectation DialogExpectation(std::string key, std::vector<UserAction> actions) {
  Expectation expectation;
  expectation.key = std::move(key);
  expectation.actions = std::move(actions);
  return expectation;
}

// cancel is computed before path is moved from; an empty path means cancelling the dialog.
Expectation FileExpectation(std::string path) {
  Expectation expectation{ExpectationKind::FileDialog};
  expectation.cancel = path.empty();
  expectation.path = std::move(path);
  return expectation;
}

// Same rules as a file dialog, so an empty path cancels; only the kind changes.
Expectation FolderExpectation(std::string path) {
  Expectation expectation = FileExpectation(std::move(path));
  expectation.kind = ExpectationKind::FolderDialog;
  return expectation;
}

// Setting the optional, even to "", turns the start-folder check on; "" then demands no start
// folder.
Expectation StartingIn(Expectation expectation, std::string folder) {
  expectation.startFolder = std::move(folder);
  return expectation;
}

// A nonzero command is picked directly; key stays empty, so the text lookup in AnswerPopupMenu is
// not used.
Expectation MenuExpectation(UINT command) {
  Expectation expectation{ExpectationKind::Menu};
  expectation.command = command;
  return expectation;
}

// An empty textPart matches any box, since find of "" succeeds at position 0.
Expectation BoxExpectation(int answer, std::string textPart) {
  Expectation expectation{ExpectationKind::MessageBox, std::move(textPart)};
  expectation.answer = answer;
  return expectation;
}

Expectation LoginExpectation(std::string user, std::string password, std::string datasource) {
  Expectation expectation{ExpectationKind::Login, std::move(user)};
  // key already holds the moved user, so an empty user makes this expectation cancel the login.
  expectation.cancel = expectation.key.empty();
  expectation.password = std::move(password);
  expectation.datasource = std::move(datasource);
  return expectation;
}

// Empty path means cancel, computed before the move, as in FileExpectation.
Expectation DocumentExpectation(std::string documentPath) {
  Expectation expectation{ExpectationKind::DocumentSelect};
  expectation.cancel = documentPath.empty();
  expectation.path = std::move(documentPath);
  return expectation;
}

// Each call becomes one line ending in "\n"; a TextOut adds its position, quoted text and colour,
// then " transparent" or " on " and the background, as in "TextOut 2,1 \"A\" #000000 on #ffffff".
std::string DescribeCalls(const std::vector<DcCall>& calls) {
  std::string text;
  for (const DcCall& call : calls) {
    switch (call.kind) {
      case DcCallKind::FillSolidRect: text += "FillSolidRect " + RectText(call.rect) + " " + Hex(call.colour); break;
      case DcCallKind::FillRect: text += "FillRect " + RectText(call.rect) + " " + Hex(call.colour); break;
      case DcCallKind::FrameRect: text += "FrameRect " + RectText(call.rect) + " " + Hex(call.colour); break;
      case DcCallKind::DrawFocusRect: text += "DrawFocusRect " + RectText(call.rect); break;
      case DcCallKind::TextOut:
        text += "TextOut " + std::to_string(call.x) + "," + std::to_string(call.y) + " \"" + call.text + "\" " +
                Hex(call.colour) + (call.backgroundMode == TRANSPARENT ? " transparent" : " on " + Hex(call.background));
        break;
      case DcCallKind::DrawText: text += "DrawText " + RectText(call.rect) + " \"" + call.text + "\" " + Hex(call.colour); break;
    }
    text += "\n";
  }
  return text;
}

// Appended at the back, behind everything already queued, including expectations given after the
// one now running.
void ScriptedUserDriver::ExpectModal(Expectation expectation) { pending_.push_back(std::move(expectation)); }

// A kept failure takes precedence over an unmet expectation, and only the front unmet one is
// reported. Both are cleared before throwing, so the driver starts empty afterwards either way.
void ScriptedUserDriver::Verify() {
  std::string failure = std::move(failure_);
  failure_.clear();
  if (failure.empty() && !pending_.empty()) failure = "expected " + Describe(pending_.front()) + " never came";
  pending_.clear();
  if (!failure.empty()) throw UserActionError(failure);
}

// The message is moved out before clearing, so the exception carries it and the next call finds
// nothing.
void ScriptedUserDriver::ThrowFailure() {
  if (failure_.empty()) return;
  const std::string failure = std::move(failure_);
  failure_.clear();
  throw UserActionError(failure);
}

// Only the first message is kept, but every call throws, so the current caller always unwinds.
void ScriptedUserDriver::Fail(const std::string& message) {
  if (failure_.empty()) failure_ = message;
  throw UserActionError(message);
}

// Fail never returns, so the pop below runs only when the front matches the kind; an empty queue
// is reported as "expected nothing".
Expectation ScriptedUserDriver::Next(ExpectationKind kind, const std::string& what) {
  if (pending_.empty() || pending_.front().kind != kind) {
    const std::string expected = pending_.empty() ? "nothing" : Describe(pending_.front());
    Fail("unexpected " + what + "; expected " + expected);
  }
  Expectation next = std::move(pending_.front());
  pending_.pop_front();
  return next;
}

// Consumes the front only when it is a MessageBox whose key occurs in the box text. An expected
// answer the box has no button for fails after being popped, and SawMessageBox is told the final
// answer.
int ScriptedUserDriver::AnswerMessageBox(const MessageBoxRecord& box) {
  int answer = DefaultMessageBoxAnswer(box.type);
  if (!pending_.empty() && pending_.front().kind == ExpectationKind::MessageBox &&
      box.text.find(pending_.front().key) != std::string::npos) {
    answer = pending_.front().answer;
    pending_.pop_front();
    if (!IsMessageBoxButton(box.type, answer)) Fail("the box '" + box.text + "' has no button " + std::to_string(answer));
  }
  SawMessageBox(box, answer);
  return answer;
}

// Checked first so that a Dialog expectation matching neither the template name nor the caption
// (case ignored) fails with both shown; Next then checks the kind. Before each action the dialog
// must still be open, an action's error is passed through Fail so it is kept, and after the last
// action the dialog must have ended.
std::intptr_t ScriptedUserDriver::RunModalDialog(const char* templateName, CDialog& dialog) {
  const std::string name = templateName ? templateName : "";
  const std::string caption = WindowTextOf(dialog.GetSafeHwnd());
  const std::string what = "dialog '" + caption + "' (" + name + ")";
  if (!pending_.empty() && pending_.front().kind == ExpectationKind::Dialog &&
      !EqualsNoCase(pending_.front().key, name) && !EqualsNoCase(pending_.front().key, caption))
    Fail("unexpected " + what + "; expected " + Describe(pending_.front()));
  const Expectation expectation = Next(ExpectationKind::Dialog, what);
  for (const UserAction& action : expectation.actions) {
    if (dialog.Ended() || !dialog.GetSafeHwnd())
      Fail("dialog '" + caption + "' closed before all its actions (" + Describe(expectation) + ")");
    try {
      RunAction(dialog, action);
    } catch (const UserActionError& error) {
      Fail(error.what());
    }
  }
  if (!dialog.Ended()) Fail("dialog '" + caption + "' still open after its actions (" + Describe(expectation) + ")");
  return dialog.Result();
}

// An unset startFolder skips the check; the comparison is exact, letter case included.
void ScriptedUserDriver::CheckStartFolder(const Expectation& expectation, const std::string& what,
                                          const std::string& shown) {
  if (expectation.startFolder && *expectation.startFolder != shown)
    Fail(what + " starts in '" + shown + "', expected '" + *expectation.startFolder + "'");
}

// The start folder is checked even when the expectation cancels, and path is written only when
// non-null and not cancelling.
bool ScriptedUserDriver::AnswerFileDialog(const FileDialogRecord& dialog, std::string* path) {
  const std::string what = "file dialog '" + dialog.title + "'";
  const Expectation expectation = Next(ExpectationKind::FileDialog, what);
  CheckStartFolder(expectation, what, dialog.initialFolder);
  if (expectation.cancel) return false;
  if (path) *path = expectation.path;
  return true;
}

bool ScriptedUserDriver::AnswerFolderDialog(const FolderDialogRecord& dialog, std::string* path) {
  const std::string what = "folder dialog '" + dialog.title + "'";
  const Expectation expectation = Next(ExpectationKind::FolderDialog, what);
  CheckStartFolder(expectation, what, dialog.startFolder);
  if (expectation.cancel) return false;
  if (path) *path = expectation.path;
  return true;
}

// A command of 0 is looked up by the item text in key. GetMenuState answers 0xFFFFFFFF for an item
// the menu lacks, which fails like a zero command; a grayed or disabled item fails too.
UINT ScriptedUserDriver::AnswerPopupMenu(const TrackedMenu& menu) {
  const Expectation expectation = Next(ExpectationKind::Menu, "popup menu");
  const UINT command = expectation.command ? expectation.command : CommandByText(menu.menu, expectation.key);
  const UINT state = GetMenuState(menu.menu, command, MF_BYCOMMAND);
  if (command == 0 || state == 0xFFFFFFFF) Fail("the menu has no item " + (expectation.key.empty() ? std::to_string(command) : "'" + expectation.key + "'"));
  if (state & (MF_GRAYED | MF_DISABLED)) Fail("menu item " + std::to_string(command) + " is disabled");
  return command;
}

// The datasource is overwritten only when given; user and password always are, converted to
// UTF-16.
bool ScriptedUserDriver::AnswerLoginDialog(pw::LoginDialog& dialog) {
  const Expectation expectation = Next(ExpectationKind::Login, "login dialog");
  if (expectation.cancel) return false;
  if (!expectation.datasource.empty()) dialog.datasource = Utf8ToUtf16(expectation.datasource);
  dialog.user = Utf8ToUtf16(expectation.key);
  dialog.password = Utf8ToUtf16(expectation.password);
  return true;
}

// Each document shows as folderPath\fileName, or fileName alone without a folder; for example
// folder "a\b" and file "c" give "a\b\c". The first case-insensitive match adds its guid to
// chosen. With no match, Fail throws, so no return follows it.
bool ScriptedUserDriver::AnswerDocumentSelectDialog(pw::DocumentSelectDialog& dialog) {
  const Expectation expectation = Next(ExpectationKind::DocumentSelect, "document selection");
  if (expectation.cancel) return false;
  for (const pw::SelectableDocument& document : dialog.documents) {
    const std::u16string shown =
        document.folderPath.empty() ? document.fileName : document.folderPath + u"\\" + document.fileName;
    if (EqualsNoCase(Utf16ToUtf8(shown), expectation.path)) {
      dialog.chosen.push_back(document.guid);
      return true;
    }
  }
  Fail("the document selection of " + Utf16ToUtf8(dialog.datasource) + " offers no document '" + expectation.path +
       "'");
}

// Both hooks do nothing here; a subclass overrides them to see boxes and renderings.
void ScriptedUserDriver::SawMessageBox(const MessageBoxRecord&, int) {}
void ScriptedUserDriver::SawRendering(const std::string&) {}

// Expect queues the nested expectation, and Render stores its calls for LastRendering before
// passing their text to SawRendering. A Call with an empty function does nothing, and the Read
// kinds fall to RunRead.
void ScriptedUserDriver::RunAction(CDialog& dialog, const UserAction& action) {
  HWND hwnd = dialog.GetSafeHwnd();
  switch (action.kind) {
    case UserActionKind::Click: return ClickControl(hwnd, action.control);
    case UserActionKind::Type: return TypeText(hwnd, action.control, action.text);
    case UserActionKind::Pick: return PickItem(hwnd, action.control, action.text);
    case UserActionKind::PickIndex: return PickIndex(hwnd, action.control, action.index);
    case UserActionKind::SelectRows: return SelectRows(hwnd, action.control, action.rows);
    case UserActionKind::DoubleClickCell: return DoubleClickCell(hwnd, action.control, action.row, action.column);
    case UserActionKind::Key: return PressKey(hwnd, action.key);
    case UserActionKind::Page: return ChoosePage(hwnd, action.text);
    case UserActionKind::Expect: return ExpectModal(*action.nested);
    case UserActionKind::Render:
      rendering_ = RenderComboItem(hwnd, action.control, action.index, action.state);
      return SawRendering(DescribeCalls(rendering_));
    case UserActionKind::Call:
      if (action.call) action.call(dialog);
      return;
    default: return RunRead(dialog, action);
  }
}

// A control that is not the dialog's direct child is looked up by UsableControl. Every check
// compares text, with numeric reads turned into decimals on both sides.
void ScriptedUserDriver::RunRead(CDialog& dialog, const UserAction& action) {
  HWND control = GetDlgItem(dialog.GetSafeHwnd(), action.control);
  if (!control) control = UsableControl(dialog.GetSafeHwnd(), action.control);  // a page's, or the loud failure
  const std::string where = "control " + std::to_string(action.control) + " of '" + WindowTextOf(dialog.GetSafeHwnd()) + "'";
  std::string seen;
  std::string wanted = action.text;
  switch (action.kind) {
    case UserActionKind::ReadText: seen = WindowTextOf(control); break;
    case UserActionKind::ReadCheck:
      seen = std::to_string(SendMessage(control, BM_GETCHECK, 0, 0));
      wanted = std::to_string(action.index);
      break;
    case UserActionKind::ReadCell: {
      // The handle is cleared before reader leaves scope, so the wrapper holds the control only
      // for this read.
      CListCtrl reader;
      reader.m_hWnd = control;
      seen = reader.GetItemText(action.row, action.column);
      reader.m_hWnd = nullptr;
      break;
    }
    case UserActionKind::ReadCount: {
      // A combo box answers CB_GETCOUNT; any other control is asked as a list view.
      seen = std::to_string(SendMessage(control, IsWindowClass(control, WC_COMBOBOX) ? CB_GETCOUNT : LVM_GETITEMCOUNT, 0, 0));
      wanted = std::to_string(action.index);
      break;
    }
    case UserActionKind::ReadSelection: {
      if (IsWindowClass(control, WC_COMBOBOX)) {
        seen = std::to_string(SendMessage(control, CB_GETCURSEL, 0, 0));
      } else {
        // Starting from -1 searches from the first row; each selected row is appended, so rows 0
        // and 2 read "0 2".
        for (int row = -1; (row = static_cast<int>(SendMessage(control, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0;)
          seen += (seen.empty() ? "" : " ") + std::to_string(row);
      }
      // wanted starts from action.text and gets the expected rows in the same space-separated
      // form.
      for (int row : action.rows) wanted += (wanted.empty() ? "" : " ") + std::to_string(row);
      break;
    }
    // Thrown directly; RunModalDialog catches it and passes it through Fail so it is kept.
    default: throw UserActionError("no such action");
  }
  if (seen != wanted) throw UserActionError(where + " shows '" + seen + "', expected '" + wanted + "'");
}

}  // namespace plat
