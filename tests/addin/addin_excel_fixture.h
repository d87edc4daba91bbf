#pragma once
// The add-in object connected to a running Excel as Excel connects it, with a
// recording receiver window in a CAD process and a user who answers message
// boxes as a test scripts.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "addin/xzq_addin.h"
#include "common/registry.h"
#include "platform/com/dispatch_object.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/user_driver.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_errors.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "tests/support/excel_fixture.h"
#include "tests/support/fake_com_addin.h"
#include "tests/support/recording_receiver.h"

namespace gridora::testing {

// Answers message boxes from a list (then with the default button) and
// cancels file dialogs (Excel's Save As among them), noting each title.
class ScriptedUser : public plat::UserDriver {
 public:
  int AnswerMessageBox(const plat::MessageBoxRecord& box) override {
    if (answers.empty()) return UserDriver::AnswerMessageBox(box);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool AnswerFileDialog(const plat::FileDialogRecord& dialog, std::string*) override {
    fileDialogs.push_back(dialog.title);
    return false;
  }
  std::deque<int> answers;
  std::vector<std::string> fileDialogs;
};

class AddinExcelTest : public ExcelTest {
 protected:
  void SetUp() override {
    ExcelTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
    cad_ = plat::CreateProcess("ustation.exe");
    user_ = std::make_shared<ScriptedUser>();
    plat::SetUserDriver(user_);
  }
  void TearDown() override {
    Release();
    receiver_.reset();
    app_.ReleaseDispatch();
    ExcelTest::TearDown();
  }

  void StartExcel(const std::string& version = "12.0") {
    plat::SetExcelVersion(version);
    ASSERT_TRUE(app_.CreateDispatch(kExcelApplicationProgId));
  }
  void StartReceiver() { receiver_ = std::make_unique<RecordingReceiver>(cad_); }

  // A new add-in object connected to the Excel.
  HRESULT Connect() {
    Release();
    addin_ = new CXZQAddin;
    comAddIn_ = new FakeComAddIn;
    return addin_->OnConnection(app_.m_lpDispatch, comAddIn_);
  }
  void Release() {
    if (addin_) addin_->Release();
    if (comAddIn_) comAddIn_->Release();
    addin_ = nullptr;
    comAddIn_ = nullptr;
  }

  // Writes a workbook to drive C: and opens it; returns the book.
  COleDispatchDriver OpenBook(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(DriveC() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    COleDispatchDriver books = Child(app_, excel_dispid::kWorkbooks);
    VARIANT path = plat::MakeVariantBstr("C:\\" + name);
    IDispatch* book = nullptr;
    books.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &book, {path});
    VariantClear(&path);
    return COleDispatchDriver(book);
  }
  COleDispatchDriver NewBook() {
    COleDispatchDriver books = Child(app_, excel_dispid::kWorkbooks);
    IDispatch* book = nullptr;
    books.InvokeHelper(excel_dispid::kAdd, DISPATCH_METHOD, VT_DISPATCH, &book);
    return COleDispatchDriver(book);
  }

  // The texts of the message boxes shown since the last call.
  std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const auto& box : plat::MessageBoxes()) texts.push_back(box.text);
    plat::ClearMessageBoxes();
    return texts;
  }

  plat::ProcessId cad_ = 0;
  std::shared_ptr<ScriptedUser> user_;
  COleDispatchDriver app_;
  std::unique_ptr<RecordingReceiver> receiver_;
  CXZQAddin* addin_ = nullptr;
  FakeComAddIn* comAddIn_ = nullptr;
};

}  // namespace gridora::testing
