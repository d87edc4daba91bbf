#pragma once
// The component's operations against a real store and the stand-in Excel:
// the store of StoreTest (alice and bob, "Bridges" with Projects\Deck), a
// workbook document "Projects\Deck\book.xlsx" whose server copy Excel can
// open, Excel running, and a user who answers the store's dialogs, message
// boxes and the confirmation dialog from queues.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/pw_confirm_dialog.h"
#include "platform/com/dispatch_driver.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_dispid.h"
#include "platform/pw/client_api.h"
#include "platform/win/msgbox.h"
#include "pw/component_state.h"
#include "pw/progress_dialog.h"
#include "common/pw_document_string.h"
#include "tests/support/excel_fixture.h"
#include "tests/support/store_fixture.h"

namespace gridora::testing {

class ComponentUser : public plat::pw::ScriptedStoreUser {
 public:
  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    if (boxAnswers.empty()) return UserDriver::AnswerMessageBox(box);
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  // Presses the next queued button of the dialog (Cancel when none), noting
  // the dialog's text.
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    CWnd* text = dialog.GetDlgItem(IDC_PW_CONFIRM_TEXT);
    std::string shown;
    if (text) text->GetWindowText(shown);
    dialogsSeen.push_back(std::string(templateName) + ": " + shown);
    const int button = buttons.empty() ? IDCANCEL : buttons.front();
    if (!buttons.empty()) buttons.pop_front();
    dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(button), 0);
    return button == IDCANCEL ? IDCANCEL : IDOK;
  }
  // Notes the progress window's text while the login dialog is up.
  bool AnswerLoginDialog(plat::pw::LoginDialog& dialog) override {
    CProgressDialog* progress = CurrentProgressDialog();
    std::string text = "(no progress window)";
    if (progress) progress->m_text.GetWindowText(text);
    progressAtLogin.push_back(text);
    return ScriptedStoreUser::AnswerLoginDialog(dialog);
  }
  std::deque<int> boxAnswers;
  std::deque<int> buttons;
  std::vector<std::string> progressAtLogin;
  std::vector<std::string> dialogsSeen;
};

class ComponentTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    user_ = componentUser_;
    plat::SetUserDriver(componentUser_);
    ASSERT_TRUE(excel_.CreateDispatch(kExcelApplicationProgId));
    book_ = plat::pw::AddDocument(deckFolder_, u"book.xlsx", WorkbookBytes());
    bookString_ = "Bridges*" + BracedGuidText(book_);
  }
  void TearDown() override {
    ThisProcess().exports = DocumentState{};
    excel_.ReleaseDispatch();
    QuitRunningExcels();
    StoreTest::TearDown();
  }

  // The bytes of a new workbook saved by Excel.
  std::vector<BYTE> WorkbookBytes() {
    IDispatch* books = nullptr;
    excel_.GetProperty(excel_dispid::kWorkbooks, VT_DISPATCH, &books);
    COleDispatchDriver workbooks(books);
    IDispatch* made = nullptr;
    workbooks.InvokeHelper(excel_dispid::kAdd, DISPATCH_METHOD, VT_DISPATCH, &made, {});
    COleDispatchDriver book(made);
    VARIANT path = plat::MakeVariantBstr("C:\\seed.xlsx");
    book.InvokeHelper(excel_dispid::kSaveAs, DISPATCH_METHOD, VT_EMPTY, nullptr, {path});
    VariantClear(&path);
    book.InvokeHelper(excel_dispid::kClose, DISPATCH_METHOD, VT_EMPTY, nullptr, {});
    return FileBytes("C:\\seed.xlsx");
  }

  LONG OpenBooks() {
    IDispatch* books = nullptr;
    excel_.GetProperty(excel_dispid::kWorkbooks, VT_DISPATCH, &books);
    COleDispatchDriver workbooks(books);
    LONG count = 0;
    workbooks.GetProperty(excel_dispid::kCount, VT_I4, &count);
    return count;
  }

  std::string ActiveFullName() {
    IDispatch* active = nullptr;
    excel_.GetProperty(excel_dispid::kActiveWorkbook, VT_DISPATCH, &active);
    COleDispatchDriver book(active);
    std::string name;
    if (active) book.GetProperty(excel_dispid::kFullName, VT_BSTR, &name);
    return name;
  }

  // Logs alice in to Bridges in this process, as the component's login would.
  void LoginAlice() { LoginAs(u"alice", kAlicePassword); }

  // The texts of the message boxes shown since the last call.
  static std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    plat::ClearMessageBoxes();
    return texts;
  }

  static std::string BookPathOf(const std::string& name) {
    return "C:\\users\\user\\AppData\\Local\\GridoraStore\\Bridges\\" + name + "\\Projects\\Deck\\book.xlsx";
  }

  std::shared_ptr<ComponentUser> componentUser_ = std::make_shared<ComponentUser>();
  COleDispatchDriver excel_;
  GUID book_{};
  std::string bookString_;
};

}  // namespace gridora::testing
