// The scripted user: expectations answered in order, nested modals, the key
// path, and the loud failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/menu.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/pw/store_dialogs.h"
#include "platform/win/msgbox.h"
#include "platform/win/shell_browse.h"
#include "tests/platform/dialogs/logging_dialog.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::LoggingDialog;
namespace ids = gridora::testing;

// An edit that takes Enter itself, as an in-place editor does.
class EnterTakingEdit : public CEdit {
 public:
  // Counts each Enter it swallows; answering TRUE keeps the key from reaching the dialog, so Enter
  // never presses the default button while this edit has focus. Other messages go to the base
  // class.
  int enters = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return CEdit::PreTranslateMessage(msg);
    ++enters;
    return TRUE;
  }
};

class KeyDialog : public LoggingDialog {
 public:
  EnterTakingEdit edit;

 protected:
  // DDX_Control attaches the template's edit to the member, which puts its PreTranslateMessage on
  // the key path.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, ids::kEdit, edit); }
};

// Opens a nested modal from its push button.
class OpeningDialog : public LoggingDialog {
 public:
  std::intptr_t nestedResult = 0;
  std::string chosenFile;

 protected:
  // Opens two modals one after the other, a LoggingDialog and then an open-file dialog with the
  // default extension opt; the scripted expectations must be queued in this same order. The path
  // is kept only on IDOK.
  void OnOpenNested() {
    LoggingDialog nested;
    nestedResult = nested.DoModal();
    CFileDialog files(TRUE, "opt");
    if (files.DoModal() == IDOK) chosenFile = files.GetPathName();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OpeningDialog, LoggingDialog)
  ON_BN_CLICKED(ids::kPushButton, &OpeningDialog::OnOpenNested)
END_MESSAGE_MAP()

class ScriptedDriverTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::RegisterDialogTemplate(gridora::testing::LoggingTemplate());
    // Installing the scripted driver routes the modals of these tests to its queued expectations.
    driver_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(driver_);
  }
  std::shared_ptr<plat::ScriptedUserDriver> driver_;
};

// Four cases, each a fresh dialog with its own queued script; the log holds only the clicks the
// dialog handled.
TEST_F(ScriptedDriverTest, KeysGoFromTheFocusUpThenToTheDialog) {
  struct Case {
    const char* name;
    std::vector<plat::UserAction> actions;
    std::intptr_t result;
    int enters;  // taken by the edit's PreTranslateMessage
    std::vector<std::string> log;
  };
  // An action run mid-script that checks the dialog is still open.
  const auto stillOpen = plat::Call([](CDialog& dialog) { EXPECT_FALSE(dialog.Ended()); });
  // Clicking the edit gives it focus, so both Enters are taken by it and counted; with IDOK
  // disabled Enter does nothing. Only Escape then closes.
  const Case cases[] = {
      {"escape cancels", {plat::Key(VK_ESCAPE)}, IDCANCEL, 0, {}},
      {"enter presses the default button", {plat::Click(ids::kCheck), plat::Key(VK_RETURN)}, IDOK, 0,
       {"check clicked"}},
      {"a consumed enter never closes",
       {plat::Click(ids::kEdit), plat::Key(VK_RETURN), plat::Key(VK_RETURN), stillOpen, plat::Key(VK_ESCAPE)},
       IDCANCEL, 2, {}},
      {"enter with the default button disabled does nothing",
       {plat::Call([](CDialog& dialog) { dialog.GetDlgItem(IDOK)->EnableWindow(FALSE); }), plat::Key(VK_RETURN),
        stillOpen, plat::Key(VK_ESCAPE)},
       IDCANCEL, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver_->ExpectModal(plat::DialogExpectation("Logging", c.actions));
    KeyDialog dialog;
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.edit.enters, c.enters);
    EXPECT_EQ(dialog.log, c.log);
    // Each case must use up its expectations and leave no window behind.
    EXPECT_NO_THROW(driver_->Verify());
    EXPECT_FALSE(IsWindow(dialog.GetSafeHwnd()));
  }
}

// With focus on the push button, Enter presses it (logging push) and not the default IDOK, so the
// dialog stays open until Escape.
TEST_F(ScriptedDriverTest, EnterOnAFocusedPushButtonPressesItNotTheDefault) {
  KeyDialog dialog;
  driver_->ExpectModal(plat::DialogExpectation(
      "Logging", {plat::Call([](CDialog& shown) { ::SetFocus(shown.GetDlgItem(ids::kPushButton)->GetSafeHwnd()); }),
                  plat::Key(VK_RETURN), plat::Call([](CDialog& shown) { EXPECT_FALSE(shown.Ended()); }),
                  plat::Key(VK_ESCAPE)}));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"push"});
}

// The nested expectations are queued before the click that opens them and are answered in the
// order OnOpenNested opens its dialogs.
TEST_F(ScriptedDriverTest, NestedModalsAreAnsweredByTheirExpectations) {
  OpeningDialog dialog;
  driver_->ExpectModal(plat::DialogExpectation(
      "logging", {plat::ExpectNested(plat::DialogExpectation(ids::kLoggingTemplate, {plat::Click(IDOK)})),
                  plat::ExpectNested(plat::FileExpectation("C:\\data\\table")), plat::Click(ids::kPushButton),
                  plat::Click(IDCANCEL)}));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.nestedResult, IDOK);
  EXPECT_EQ(dialog.chosenFile, "C:\\data\\table.opt");  // the default extension added
  EXPECT_NO_THROW(driver_->Verify());
}

// Each case queues its expectations and runs an unanswered or wrongly answered dialog; the
// UserActionError may come from DoModal or from Verify, and its message must contain the case's
// fragment. Verify is then called once more, ignoring any throw, so nothing carries into the next
// case.
TEST_F(ScriptedDriverTest, WhatDoesNotGoAsExpectedFailsLoudly) {
  struct Case {
    const char* name;
    std::vector<plat::Expectation> expectations;
    const char* message;
  };
  const Case cases[] = {
      {"no expectation", {}, "unexpected dialog 'Logging'"},
      {"another dialog expected", {plat::DialogExpectation("Font Size Map", {})}, "expected dialog 'Font Size Map'"},
      {"a file dialog expected", {plat::FileExpectation("C:\\x")}, "expected file dialog"},
      {"left open", {plat::DialogExpectation("Logging", {plat::Click(ids::kCheck)})}, "still open"},
      {"closed early", {plat::DialogExpectation("Logging", {plat::Click(IDOK), plat::Click(ids::kCheck)})},
       "closed before"},
      {"hidden control", {plat::DialogExpectation("Logging", {plat::Click(ids::kHiddenButton)})}, "is hidden"},
      {"nested never opened",
       {plat::DialogExpectation("Logging", {plat::ExpectNested(plat::MenuExpectation(5)), plat::Click(IDOK)})},
       "expected menu never came"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const plat::Expectation& expectation : c.expectations) driver_->ExpectModal(expectation);
    LoggingDialog dialog;
    try {
      dialog.DoModal();
      driver_->Verify();
      ADD_FAILURE() << "no failure";
    } catch (const plat::UserActionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    // Even after a throw out of DoModal, the dialog's window must be gone.
    EXPECT_FALSE(IsWindow(dialog.GetSafeHwnd()));
    try {
      driver_->Verify();  // cleared
    } catch (...) {
    }
  }
}

// On BFFM_INITIALIZED the browser is sent the start folder, the path passed in data; null data
// sends nothing, so no start is given.
int CALLBACK_StartInWhenGiven(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED && data) SendMessage(hwnd, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

// A file dialog or folder browser that starts at `folder` (null: none given)
// answered by `expectation`; the chosen path, "" when cancelled.
std::string ShowStartingAt(const plat::Expectation& expectation, const char* folder) {
  std::string chosen;
  // A file expectation gets a CFileDialog with the folder as its initial directory; any other kind
  // gets the folder browser, whose callback receives the folder through lParam.
  if (expectation.kind == plat::ExpectationKind::FileDialog) {
    CFileDialog files(TRUE);
    files.m_ofn.lpstrInitialDir = folder;
    if (files.DoModal() == IDOK) chosen = files.GetPathName();
    return chosen;
  }
  BROWSEINFO info;
  info.lpfn = CALLBACK_StartInWhenGiven;
  info.lParam = reinterpret_cast<LPARAM>(folder);
  // A null list, as on cancel, leaves the answer empty; otherwise the list is turned into a path
  // and freed.
  if (PIDLIST_ABSOLUTE list = SHBrowseForFolder(&info)) {
    char path[MAX_PATH] = {};
    SHGetPathFromIDList(list, path);
    CoTaskMemFree(list);
    chosen = path;
  }
  return chosen;
}

// The start folder is checked only when the expectation names one; "" wants
// none at all.
TEST_F(ScriptedDriverTest, FileAndFolderDialogsStartWhereExpected) {
  const plat::Expectation file = plat::FileExpectation("C:\\data\\a.txt");
  const plat::Expectation folder = plat::FolderExpectation("C:\\pictures\\");
  struct Case {
    plat::Expectation expectation;
    const char* shown;
    const char* failure;  // null: answered
  };
  // The plain file expectation passes whatever start it sees; a folder expectation given no start
  // reports it as ''.
  const Case cases[] = {
      {file, "C:\\data", nullptr},
      {plat::StartingIn(file, "C:\\data"), "C:\\data", nullptr},
      {plat::StartingIn(file, ""), nullptr, nullptr},
      {plat::StartingIn(file, "C:\\data"), "C:\\other", "file dialog 'Open' starts in 'C:\\other', expected 'C:\\data'"},
      {plat::StartingIn(file, ""), "C:\\data", "file dialog 'Open' starts in 'C:\\data', expected ''"},
      {plat::StartingIn(folder, "C:\\drawings"), "C:\\drawings", nullptr},
      {plat::StartingIn(folder, "C:\\drawings"), nullptr, "starts in '', expected 'C:\\drawings'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown ? c.shown : "(none)");
    driver_->ExpectModal(c.expectation);
    // An answered dialog returns the expectation's own path and leaves Verify clean.
    if (!c.failure) {
      EXPECT_EQ(ShowStartingAt(c.expectation, c.shown), c.expectation.path);
      EXPECT_NO_THROW(driver_->Verify());
      continue;
    }
    // A failing start throws at the dialog, and Verify must throw it again with the message.
    EXPECT_THROW(ShowStartingAt(c.expectation, c.shown), plat::UserActionError);
    try {
      driver_->Verify();
      ADD_FAILURE() << "the failure was not kept";
    } catch (const plat::UserActionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.failure), std::string::npos) << error.what();
    }
  }
}

TEST_F(ScriptedDriverTest, AFailureSwallowedByTheProgramIsThrownAgainByVerify) {
  LoggingDialog dialog;
  try {
    dialog.DoModal();  // nothing expected
  } catch (...) {
    // a library that catches everything
  }
  // The kept failure is thrown once: the second Verify finds it cleared.
  EXPECT_THROW(driver_->Verify(), plat::UserActionError);
  EXPECT_NO_THROW(driver_->Verify());
}

TEST_F(ScriptedDriverTest, MessageBoxesTakeTheirAnswerOrTheDefault) {
  // The first box is answered IDNO; the second, with nothing queued, takes IDYES. IDCANCEL is not
  // a button of an MB_OK box, so that answer throws.
  driver_->ExpectModal(plat::BoxExpectation(IDNO, "replace"));
  EXPECT_EQ(MessageBox(nullptr, "Do you want to replace it?", "Gridora", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Do you want to replace it?", "Gridora", MB_YESNO), IDYES);
  driver_->ExpectModal(plat::BoxExpectation(IDCANCEL));
  EXPECT_THROW(MessageBox(nullptr, "Done.", "Gridora", MB_OK), plat::UserActionError);
}

TEST_F(ScriptedDriverTest, APopupMenuPicksByCommandOrText) {
  // Menu 216 has one popup with two items, the second grayed; it is loaded afresh for each case.
  plat::RegisterMenuTemplate({"#216", {{"", 0, 0, {{"&Load from file", 32768}, {"&Save to file", 32769, MF_GRAYED}}}}});
  LoggingDialog owner;
  ASSERT_TRUE(owner.Create(ids::kLoggingTemplate));
  struct Case {
    plat::Expectation expectation;
    BOOL tracked;
    const char* failure;
  };
  // Built directly to match by the item's text, given without its ampersand.
  plat::Expectation byText{plat::ExpectationKind::Menu, "Load from file"};
  const Case cases[] = {
      {plat::MenuExpectation(32768), TRUE, nullptr},
      {byText, TRUE, nullptr},
      {plat::MenuExpectation(32769), FALSE, "disabled"},
      {plat::MenuExpectation(5), FALSE, "no item 5"},
  };
  for (const Case& c : cases) {
    // Each case queues one expectation for its one popup.
    driver_->ExpectModal(c.expectation);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(216));
    // Failures throw out of TrackPopupMenu and are kept, so Verify throws them again.
    if (c.failure) {
      try {
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTBUTTON, 10, 20, &owner);
        ADD_FAILURE() << "no failure";
      } catch (const plat::UserActionError& error) {
        EXPECT_NE(std::string(error.what()).find(c.failure), std::string::npos) << error.what();
      }
      EXPECT_THROW(driver_->Verify(), plat::UserActionError);
      continue;
    }
    owner.log.clear();
    EXPECT_EQ(menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTBUTTON, 10, 20, &owner), c.tracked);
    EXPECT_EQ(owner.log, std::vector<std::string>{});  // 32768 has no entry in this map
  }
  // Every tracked popup must be closed, including after the failures.
  EXPECT_EQ(plat::OpenMenuCount(), 0);
}

}  // namespace

namespace {

// The store's login and selection dialogs are answered in order with the
// other expectations: the login's fields as typed (an empty datasource keeps
// the offered one), the selection by the document's path without regard to
// case; Cancel, a path not offered and a dialog nobody told of fail or
// cancel as the others do.
TEST_F(ScriptedDriverTest, TheStoresDialogsAreAnsweredByTheirExpectations) {
  // Three logins are queued: the first gives no datasource and keeps Projects, the second gives
  // Bridges, and the third, with empty fields, answers as a cancel.
  plat::pw::LoginDialog login;
  login.datasource = u"Projects";
  driver_->ExpectModal(plat::LoginExpectation("alice", "secret"));
  driver_->ExpectModal(plat::LoginExpectation("bob", "other", "Bridges"));
  driver_->ExpectModal(plat::LoginExpectation("", ""));
  ASSERT_TRUE(driver_->AnswerLoginDialog(login));
  EXPECT_EQ(login.datasource, u"Projects");
  EXPECT_EQ(login.user, u"alice");
  EXPECT_EQ(login.password, u"secret");
  ASSERT_TRUE(driver_->AnswerLoginDialog(login));
  EXPECT_EQ(login.datasource, u"Bridges");
  EXPECT_EQ(login.user, u"bob");
  EXPECT_FALSE(driver_->AnswerLoginDialog(login));  // cancelled
  EXPECT_NO_THROW(driver_->Verify());

  // Two documents share a name in different folders; the first expectation differs from the
  // second's folder and name only in case and picks its GUID alone.
  const GUID first{1, 2, 3, {4}};
  const GUID second{5, 6, 7, {8}};
  plat::pw::DocumentSelectDialog select;
  select.datasource = u"Projects";
  select.documents = {{u"Costs", u"Book.xlsx", first}, {u"Costs\\2026", u"Book.xlsx", second}};
  driver_->ExpectModal(plat::DocumentExpectation("costs\\2026\\BOOK.xlsx"));
  driver_->ExpectModal(plat::DocumentExpectation(""));
  driver_->ExpectModal(plat::DocumentExpectation("Costs\\Missing.xlsx"));
  ASSERT_TRUE(driver_->AnswerDocumentSelectDialog(select));
  EXPECT_EQ(select.chosen, std::vector<GUID>{second});
  // An empty document expectation cancels; a path not offered throws and is kept for Verify with
  // the exact message.
  EXPECT_FALSE(driver_->AnswerDocumentSelectDialog(select));
  EXPECT_THROW(driver_->AnswerDocumentSelectDialog(select), plat::UserActionError);
  try {
    driver_->Verify();
    ADD_FAILURE() << "the failure was not kept";
  } catch (const plat::UserActionError& error) {
    EXPECT_EQ(std::string(error.what()), "the document selection of Projects offers no document 'Costs\\Missing.xlsx'");
  }

  // Nothing told, or a file dialog told instead: the login fails loudly.
  EXPECT_THROW(driver_->AnswerLoginDialog(login), plat::UserActionError);
  EXPECT_THROW(driver_->Verify(), plat::UserActionError);
  // With a file expectation queued, the login still throws, naming both what came and what was
  // expected, and Verify throws it again.
  driver_->ExpectModal(plat::FileExpectation("C:\\a.txt"));
  try {
    driver_->AnswerLoginDialog(login);
    ADD_FAILURE() << "answered";
  } catch (const plat::UserActionError& error) {
    EXPECT_EQ(std::string(error.what()), "unexpected login dialog; expected file dialog");
  }
  EXPECT_THROW(driver_->Verify(), plat::UserActionError);
}

}  // namespace
