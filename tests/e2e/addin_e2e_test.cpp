// The add-in as the desktop runs it: registered by its own DllRegisterServer,
// listed for Excel with LoadBehavior 3, connected by Excel at start, driven
// through its ribbon and through the object it publishes, sending tables to a
// receiver window in the CAD host's process.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"
#include "platform/dialogs/user_driver.h"
#include "platform/excel/addin_host.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/ribbon.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"
#include "platform/win/shell_execute.h"
#include "tests/support/built_addin.h"
#include "tests/support/excel_fixture.h"
#include "tests/support/transfer_log.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace gridora::testing;

constexpr const char* kProgId = kBuiltAddinProgId;
// Method id invoked on the object the add-in publishes through COMAddIns, called below with one I4
// argument of 0.
constexpr DISPID kImportWorksheet = 6;


// Notes the modal dialogs the user is shown.
class DialogNotes : public plat::UserDriver {
 public:
  // Records the template name and then delegates to the base driver, so the dialog still runs as
  // usual; names collect in display order.
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    shown.emplace_back(templateName);
    return UserDriver::RunModalDialog(templateName, dialog);
  }
  std::vector<std::string> shown;
};

class AddinEndToEndTest : public ExcelTest {
 protected:
  // The dialog recorder is installed before Excel can load the add-in, and the receiver is loaded
  // and created inside the CAD process scope so its window belongs to that process.
  void SetUp() override {
    ExcelTest::SetUp();
    user_ = std::make_shared<DialogNotes>();
    plat::SetUserDriver(user_);
    cad_ = plat::CreateProcess("ustation.exe");
    {
      plat::ProcessScope scope(cad_);
      receiverModule_ = LoadLibrary(BuiltFilePath("transfer_receiver_fixture.so").c_str());
      // A failed ASSERT ends SetUp only; TearDown still runs, which is why it checks
      // receiverModule_ for null.
      ASSERT_NE(receiverModule_, nullptr) << plat::LastModuleLoadError();
      ASSERT_TRUE(reinterpret_cast<CreateReceiverFn>(GetProcAddress(receiverModule_, "TransferReceiver_Create"))());
    }
    // The installer registers the library; the CAD library enables it.
    ASSERT_TRUE(RegisterBuiltAddin());
  }
  void TearDown() override {
    // Drops the test's Excel reference before the base teardown; Destroy then runs in the CAD
    // scope where Create ran, before FreeLibrary unloads its code.
    app_.ReleaseDispatch();
    ExcelTest::TearDown();
    if (receiverModule_) {
      plat::ProcessScope scope(cad_);
      reinterpret_cast<DestroyReceiverFn>(GetProcAddress(receiverModule_, "TransferReceiver_Destroy"))();
      FreeLibrary(receiverModule_);
    }
  }

  const TransferLog& Log() const {
    // The log lives in the receiver library, so the reference is good only until TearDown frees
    // that module.
    return *reinterpret_cast<ReceiverLogFn>(GetProcAddress(receiverModule_, "TransferReceiver_Log"))();
  }
  // Keeps only table begin and end messages in arrival order; each transfer adds one pair, so the
  // counts step 2, then 4.
  std::vector<ReceivedMessage> AreaMessages() const {
    std::vector<ReceivedMessage> areas;
    for (const auto& seen : Log().messages)
      if (seen.msg == WM_TABLE_BEGIN || seen.msg == WM_TABLE_END) areas.push_back(seen);
    return areas;
  }

  // A 2 x 2 table on "Données 2025" with B2:C3 selected.
  void OpenWorkbook() {
    XlsxFixture book;
    // The literal is split so the hex escape stops after A9; without the break 'e' would be read
    // as a hex digit.
    lxw_worksheet* sheet = book.AddSheet("Donn\xC3\xA9" "es 2025");
    worksheet_write_string(sheet, 0, 0, "Item", nullptr);
    worksheet_write_string(sheet, 1, 1, "Pommes", nullptr);
    worksheet_write_number(sheet, 1, 2, 1.5, nullptr);
    worksheet_write_string(sheet, 2, 1, "Poires", nullptr);
    worksheet_write_number(sheet, 2, 2, 2.25, nullptr);
    // Zero-based rows 1-2 and columns 1-2 select B2:C3; A1 lies outside, which makes the used
    // range A1:C3.
    worksheet_set_selection(sheet, 1, 1, 2, 2);
    book.SaveTo((DriveC() / "Fruits.xlsx").string());
    COleDispatchDriver books = Child(app_, excel_dispid::kWorkbooks);
    VARIANT path = plat::MakeVariantBstr("C:\\Fruits.xlsx");
    IDispatch* opened = nullptr;
    books.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {path});
    VariantClear(&path);
    // The holder takes the returned reference and releases it at scope end; the workbook stays
    // open in Excel.
    COleDispatchDriver holder(opened);
  }

  std::shared_ptr<DialogNotes> user_;
  plat::ProcessId cad_ = 0;
  HMODULE receiverModule_ = nullptr;
  COleDispatchDriver app_;
};

TEST_F(AddinEndToEndTest, RegisteredAddinConnectsAndItsButtonsReachTheirCommands) {
  // Creating Excel starts it, and Excel connects the registered add-in with no load failure
  // reported.
  ASSERT_TRUE(app_.CreateDispatch(kExcelApplicationProgId));
  EXPECT_TRUE(plat::ExcelAddinFailures().empty());
  OpenWorkbook();

  ASSERT_EQ(plat::PressRibbonButton(app_.m_lpDispatch, "Gridora_RangeImport"), S_OK);
  ASSERT_EQ(AreaMessages().size(), 2u);
  // The begin message carries the area's size: 2 and 2 for B2:C3.
  EXPECT_EQ(AreaMessages()[0].wParam, 2u);
  EXPECT_EQ(AreaMessages()[0].lParam, 2);
  // The end message's lParam marks a finished transfer.
  EXPECT_EQ(AreaMessages()[1].lParam, kTableEndFinished);
  ASSERT_EQ(Log().cells.size(), 4u);
  EXPECT_EQ(Log().cells[0].text, u"Pommes");
  EXPECT_EQ(Log().cells[3].address, "$C$3");
  EXPECT_EQ(Log().cells[0].areaAddress, "$B$2:$C$3");
  EXPECT_EQ(Log().cells[0].sheetName, "Donn\xC3\xA9" "es 2025");
  // The messages come from Excel's process, not from the CAD process.
  EXPECT_EQ(Log().messages.front().from, plat::RunningExcelProcesses().front());  // sent from Excel

  ASSERT_EQ(plat::PressRibbonButton(app_.m_lpDispatch, "Gridora_Finish"), S_OK);
  // Finish appends a second pair, so indices 2 and 3 are its begin and end.
  EXPECT_EQ(AreaMessages().size(), 4u);
  EXPECT_EQ(AreaMessages()[2].wParam, 3u);  // A1:C3, the used range
  EXPECT_EQ(AreaMessages()[2].lParam, 3);

  ASSERT_EQ(plat::PressRibbonButton(app_.m_lpDispatch, "Gridora_Options"), S_OK);
  EXPECT_EQ(user_->shown, std::vector<std::string>{"Options"});  // a property sheet shows under its caption
  ASSERT_EQ(plat::PressRibbonButton(app_.m_lpDispatch, "Gridora_Help"), S_OK);
  ASSERT_FALSE(plat::ShellRequests().empty());
  EXPECT_NE(plat::ShellRequests().back().file.find("Gridora.chm"), std::string::npos);
}

// The CAD library's call on the published object delivers the sheet during
// the call; quitting Excel tells the CAD library the add-in is leaving.
TEST_F(AddinEndToEndTest, CadLibraryImportsThroughThePublishedObject) {
  ASSERT_TRUE(app_.CreateDispatch(kExcelApplicationProgId));
  OpenWorkbook();
  {
    COleDispatchDriver addins = Child(app_, excel_dispid::kCOMAddIns);
    VARIANT key = plat::MakeVariantBstr(kProgId);
    COleDispatchDriver item = Item(addins, key, excel_dispid::com_addins::kItem);
    VariantClear(&key);
    IDispatch* published = nullptr;
    item.GetProperty(excel_dispid::com_addin::kObject, VT_DISPATCH, &published);
    ASSERT_NE(published, nullptr);
    COleDispatchDriver object(published);
    // Invoked from the CAD process, as the CAD library would call it.
    plat::ProcessScope scope(cad_);
    object.InvokeHelper(kImportWorksheet, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::MakeVariantI4(0)});
    // The pair is already logged when the call returns; the used range A1:C3 gives 3 x 3 = 9
    // cells.
    ASSERT_EQ(AreaMessages().size(), 2u);
    EXPECT_EQ(Log().cells.size(), 9u);
  }
  // With alerts off no prompt can hold Quit.
  app_.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(false));
  app_.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  // Quitting adds one end message and no begin, its lParam marking the add-in as disconnecting.
  ASSERT_EQ(AreaMessages().size(), 3u);
  EXPECT_EQ(AreaMessages()[2].lParam, kTableEndDisconnecting);
}

}  // namespace
