#pragma once
// The scripted user: one driver for tests and for the host's scripts. What
// the user will meet is told ahead as expectations, answered in the order
// given: a modal dialog or property sheet (keyed by its template name or its
// caption, letter case ignored) with the actions to do in it, a file dialog
// (the path to choose, or none to cancel), the folder browser, a popup menu
// (the command to pick), the document store's login and selection dialogs
// (what to type, the document to pick, or cancel) and message boxes (the
// button; a box nobody expected gets its default button, as before).
//
// An action may expect a further modal (a nested one, opened by a later
// action of the same dialog). A modal dialog, sheet, file or folder dialog or
// menu that comes without its expectation, an expectation whose dialog does
// not come (Verify), a dialog still open after its actions or closed before
// them, and a missing, hidden or disabled control all fail loudly: the driver
// throws UserActionError and keeps the first failure, which Verify throws
// again (so a library that swallows exceptions cannot hide it).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/dialogs/dc.h"
#include "platform/dialogs/user_actions.h"
#include "platform/dialogs/user_driver.h"

class CDialog;

namespace plat {

struct Expectation;

enum class UserActionKind {
  Click,            // control
  Type,             // control, text
  Pick,             // control, text (the entry's text)
  PickIndex,        // control, index
  SelectRows,       // control, rows
  DoubleClickCell,  // control, row, column
  Key,              // key (VK_RETURN, VK_ESCAPE, ...)
  Page,             // text: the tab text or index
  Expect,           // nested: the next modal's expectation, queued now
  Render,           // control, index (the item), state (ODS_ flags)
  ReadText,         // control, text: the control's text must equal it
  ReadCheck,        // control, index: its check state must equal it
  ReadCell,         // control, row, column, text: the list cell must equal it
  ReadCount,        // control, index: the combo's or list's entries
  ReadSelection,    // control, rows: the list's selected rows (a combo: one index)
  Call,             // call: anything a test does with the dialog meanwhile
};

struct PLATFORM_API UserAction {
  UserActionKind kind = UserActionKind::Click;
  int control = 0;
  std::string text{};
  int index = 0;
  std::vector<int> rows{};
  int row = 0;
  int column = 0;
  UINT key = 0;
  UINT state = 0;
  std::shared_ptr<Expectation> nested{};
  std::function<void(CDialog&)> call{};
};

enum class ExpectationKind { Dialog, FileDialog, FolderDialog, Menu, MessageBox, Login, DocumentSelect };

struct PLATFORM_API Expectation {
  ExpectationKind kind = ExpectationKind::Dialog;
  // Dialog: template name or caption. MessageBox: a part of its text (empty:
  // any box). Login: the user typed (empty: the prefilled one).
  std::string key{};
  std::vector<UserAction> actions{};  // Dialog
  bool cancel = false;                // File/Folder/Login/DocumentSelect: cancel instead
  std::string path{};                 // File/Folder dialog: the choice; DocumentSelect: "folder\file"
  std::string datasource{};           // Login: the datasource typed (empty: the prefilled one)
  std::string password{};             // Login: typed, never shown in a message
  // File/Folder dialog: the start folder it must show ("" for none); unset:
  // not looked at. Another start folder fails the dialog.
  std::optional<std::string> startFolder{};
  UINT command = 0;                   // Menu: the command (0: by `key`, the item's text)
  int answer = 0;                     // MessageBox: the button
  int line = 0;                       // where a script gave it, for messages
};

// Shorthands for building expectations in tests.
PLATFORM_API UserAction Click(int control);
PLATFORM_API UserAction Type(int control, std::string text);
PLATFORM_API UserAction Pick(int control, std::string text);
PLATFORM_API UserAction SelectRowsAction(int control, std::vector<int> rows);
PLATFORM_API UserAction DoubleClick(int control, int row, int column);
PLATFORM_API UserAction Key(UINT key);
PLATFORM_API UserAction Page(std::string tab);
PLATFORM_API UserAction Call(std::function<void(CDialog&)> call);
PLATFORM_API UserAction ExpectNested(Expectation expectation);
PLATFORM_API Expectation DialogExpectation(std::string key, std::vector<UserAction> actions);
PLATFORM_API Expectation FileExpectation(std::string path);
// A folder browser's choice (empty: cancel).
PLATFORM_API Expectation FolderExpectation(std::string path);
// The expectation of a file or folder dialog that must start in `folder`
// ("" for none).
PLATFORM_API Expectation StartingIn(Expectation expectation, std::string folder);
PLATFORM_API Expectation MenuExpectation(UINT command);
PLATFORM_API Expectation BoxExpectation(int answer, std::string textPart = {});
// The store's login dialog answered with OK as `user` (empty user: cancel).
PLATFORM_API Expectation LoginExpectation(std::string user, std::string password, std::string datasource = {});
// The store's selection dialog picking the document "folder\sub\file" below
// its datasource (case ignored; empty: cancel). A path the dialog does not
// offer fails.
PLATFORM_API Expectation DocumentExpectation(std::string documentPath);

class PLATFORM_API ScriptedUserDriver : public UserDriver {
 public:
  // Queued after those given before.
  void ExpectModal(Expectation expectation);
  // Throws the first failure, else fails for the first expectation that was
  // never met. Clears both.
  void Verify();
  bool HasPending() const { return !pending_.empty(); }
  // Throws the first failure kept since the last call (and forgets it);
  // nothing when there was none. Expectations stay.
  void ThrowFailure();

  int AnswerMessageBox(const MessageBoxRecord& box) override;
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override;
  bool AnswerFileDialog(const FileDialogRecord& dialog, std::string* path) override;
  bool AnswerFolderDialog(const FolderDialogRecord& dialog, std::string* path) override;
  UINT AnswerPopupMenu(const TrackedMenu& menu) override;
  bool AnswerLoginDialog(pw::LoginDialog& dialog) override;
  bool AnswerDocumentSelectDialog(pw::DocumentSelectDialog& dialog) override;

  // The calls of the last Render action.
  const std::vector<DcCall>& LastRendering() const { return rendering_; }

 protected:
  // Told of each box after it was answered, and of each rendering as text.
  virtual void SawMessageBox(const MessageBoxRecord& box, int answer);
  virtual void SawRendering(const std::string& text);

 private:
  // The next expectation, which must be of `kind`; throws (and keeps the
  // failure) otherwise.
  Expectation Next(ExpectationKind kind, const std::string& what);
  [[noreturn]] void Fail(const std::string& message);
  // Fails unless the dialog shows the start folder the expectation wants.
  void CheckStartFolder(const Expectation& expectation, const std::string& what, const std::string& shown);
  void RunAction(CDialog& dialog, const UserAction& action);
  void RunRead(CDialog& dialog, const UserAction& action);

  std::deque<Expectation> pending_;
  std::string failure_;
  std::vector<DcCall> rendering_;
};

// The calls of a rendering, one line each ("FillSolidRect 0,0,80,16 #ff0000").
PLATFORM_API std::string DescribeCalls(const std::vector<DcCall>& calls);

}  // namespace plat
