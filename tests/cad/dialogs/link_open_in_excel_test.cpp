// The link manager's "Open workbook in Excel": a new visible Excel shows the
// linked range, and a link whose workbook is missing opens nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/dialogs/xls_link_man_dlg.h"
#include "cad/excel/excel_utils.h"
#include "cad/excel/excel_wrappers.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/processes.h"
#include "tests/support/session_fixture.h"

namespace {

namespace id = excel_dispid;

// Each test runs the link manager dialog through the scripted user driver set up here, so
// `DoModal` plays back the scripted actions and does not wait for input; `TearDown` clears the
// driver before the session base is torn down.
class LinkOpenInExcelTest : public gridora::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    user_ = std::make_shared<plat::ScriptedUserDriver>();
    plat::SetUserDriver(user_);
  }
  void TearDown() override {
    plat::SetUserDriver(nullptr);
    SessionTest::TearDown();
  }
  void OpenFromDialog(const std::string& workbook) {
    // Scripts one pass through the link manager: the given workbook, sheet "Sheet2" and selection
    // "$B$2:$C$3", then Open in Excel, then OK to close it. `Verify` checks that every scripted
    // step was played.
    user_->ExpectModal(plat::DialogExpectation(
        kLinkManagerDialogTemplate, {plat::Type(kLinkWorkbookId, workbook), plat::Type(kLinkSheetId, "Sheet2"),
                                     plat::Type(kLinkSelectionId, "$B$2:$C$3"), plat::Click(kLinkOpenInExcelId),
                                     plat::Click(IDOK)}));
    CXlsLinkManDlg dialog{CXlsLinkMan()};
    dialog.DoModal();
    user_->Verify();
  }
  std::shared_ptr<plat::ScriptedUserDriver> user_;
};

TEST_F(LinkOpenInExcelTest, AVisibleExcelShowsTheLinkedRange) {
  MakeBook("C:\\books\\cost.xlsx");
  OpenFromDialog("C:\\books\\cost.xlsx");
  ASSERT_EQ(plat::RunningExcelProcesses().size(), 1u);
  // After the dialog returns, the shared `ExcelUtils::App` is released, yet one Excel process
  // still runs.
  EXPECT_EQ(ExcelUtils::App.m_lpDispatch, nullptr);  // released, Excel keeps running
  // Reattaching to that running instance is how the test inspects what the dialog left open: the
  // visible flag, the workbook, the active sheet and the selection.
  ASSERT_EQ(ExcelUtils::AttachExcel(false, nullptr, 0, 0), 1);
  EXPECT_TRUE(xl::GetBool(ExcelUtils::App, id::kVisible));
  EXPECT_EQ(xl::GetText(ExcelUtils::Book, id::kFullName), "C:\\books\\cost.xlsx");
  EXPECT_EQ(xl::GetText(ExcelUtils::Sheet, id::kName), "Sheet2");
  COleDispatchDriver selection = xl::GetObject(ExcelUtils::App, id::kSelection);
  EXPECT_EQ(xl::GetText(selection, id::kAddress), "$B$2:$C$3");
  // Quits the Excel the dialog started, so no Excel process outlives this test.
  xl::CallMethod(ExcelUtils::App, id::kQuit);
}

// A missing workbook fails silently: no Excel process is started and no message box is shown.
TEST_F(LinkOpenInExcelTest, AMissingWorkbookOpensNothing) {
  OpenFromDialog("C:\\books\\gone.xlsx");
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_TRUE(plat::MessageBoxes().empty());
}

}  // namespace
