// The output step of a finished transfer: a create's table at the cursor, an
// edit's table replacing the old one only once it is written, what a failure
// on the way shows, and the host restore when the add-in leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/app/crash_handler.h"
#include "cad/app/trace.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/output_to_dgn.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/output/writer_state.h"
#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/transcript.h"
#include "platform/cad/undo_groups.h"
#include "platform/excel/excel_application.h"
#include "platform/excel/excel_dispid.h"
#include "platform/com/dispatch_object.h"
#include "platform/excel/excel_errors.h"
#include "platform/win/seh.h"
#include "tests/support/session_fixture.h"
#include "tests/support/table_builder.h"
#include "tests/support/table_cell.h"

namespace {

using gridora::testing::FillGrid;
using gridora::testing::NewTableCell;
using plat::cad::OutputKind;
namespace id = excel_dispid;

std::vector<UInt32> TableCells() { return plat::cad::ElementPositions(CELL_HEADER_ELM); }

class OutputStepTest : public gridora::testing::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ReceiverWindow = new CSignalDlg;
    ASSERT_TRUE(ReceiverWindow->Create(kReceiverDialogTemplate, nullptr));
    COleDispatchDriver& excel = ReceiverWindow->excelApp;
    ASSERT_TRUE(excel.CreateDispatch(kExcelApplicationProgId));
    COleDispatchDriver books = xl::GetObject(excel, id::kWorkbooks);
    COleDispatchDriver book = xl::CallObject(books, id::kAdd);
    fullName_ = xl::GetText(book, id::kFullName);
    CommandTable.rangeAddress = "$A$1:$B$2";
    CommandTable.sheetName = "Sheet1";
    FillGrid(CommandTable, 2, 2);
    SetCurrentSetup(&CommandTable.setup);
    CommandTable.setup.editedTablePosition = -1;
    plat::cad::ClearTranscript();
  }
  void TearDown() override {
    CommandTable.setup.editedTablePosition = -1;
    SetCurrentSetup(nullptr);
    SessionTest::TearDown();
  }
  // An old linked table in the model, as the edit command located it.
  static UInt32 AddOldTable() {
    MSElementDescrPtr cell = NewTableCell();
    const UInt32 filePos = mdlElmdscr_add(cell.get());
    EXPECT_NE(filePos, 0u);
    return filePos;
  }
  static LRESULT Output() { return ReceiverWindow->OnOutputToDgn(0, 0); }
  std::string fullName_;
};

TEST_F(OutputStepTest, ACreateLeavesTheTableAtTheCursorWithExcelGone) {
  EXPECT_EQ(Output(), 0);
  ASSERT_NE(PlacementDescriptor, nullptr);
  EXPECT_FALSE(PlacementDescriptor->components.empty());
  EXPECT_TRUE(TableCells().empty());
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::Prompt).back(), "Enter table origin");
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  ASSERT_NE(ReceiverWindow, nullptr);
  EXPECT_EQ(ReceiverWindow->pendingLink.workbookPath, fullName_);
  EXPECT_EQ(ReceiverWindow->pendingLink.range, "$A$1:$B$2");
}

// The document string sent before a transfer is used up by its output, even
// a failed one.
TEST_F(OutputStepTest, TheOutputDropsTheTransfersDocumentString) {
  ReceiverWindow->pwDocumentPath = "Datasource*{6F0A}";
  EXPECT_EQ(Output(), 0);
  ASSERT_NE(ReceiverWindow, nullptr);
  EXPECT_EQ(ReceiverWindow->pwDocumentPath, "");
  ReceiverWindow->pwDocumentPath = "Datasource*{6F0A}";
  plat::SetExcelMemberFailure("Application.ActiveWorkbook", XL_E_METHOD_FAILED);
  EXPECT_EQ(Output(), 1);
  EXPECT_EQ(ReceiverWindow->pwDocumentPath, "");
}

TEST_F(OutputStepTest, AnEditReplacesTheOldTableUndoablyOnlyOnceTheNewOneIsWritten) {
  FuncState = kFuncStateEdit;
  const UInt32 old = AddOldTable();
  CommandTable.setup.editedTablePosition = static_cast<std::int32_t>(old);
  plat::cad::OpenUndoGroup();
  EXPECT_EQ(Output(), 0);
  const std::vector<UInt32> after = TableCells();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0], old);
  EXPECT_EQ(ReceiverWindow, nullptr);
  EXPECT_EQ(plat::cad::UndoLastGroup(), SUCCESS);
  EXPECT_EQ(TableCells(), std::vector<UInt32>{old});
}

TEST_F(OutputStepTest, AnEditWithAnEmptyTableKeepsTheOldOne) {
  FuncState = kFuncStateEdit;
  const UInt32 old = AddOldTable();
  CommandTable.setup.editedTablePosition = static_cast<std::int32_t>(old);
  CommandTable.rows.clear();
  EXPECT_EQ(Output(), 0);
  EXPECT_EQ(TableCells(), std::vector<UInt32>{old});
  EXPECT_EQ(PlacementDescriptor, nullptr);
  EXPECT_FALSE(plat::cad::TranscriptTexts(OutputKind::Error).empty());
}

// An application whose ActiveWorkbook fails in a way no automation error
// describes: a crash, or an exception of no known kind.
struct NotAnAutomationError {};
class BrokenExcel final : public plat::DispatchObject {
 public:
  explicit BrokenExcel(bool crash) {
    AddMember(id::kActiveWorkbook, "ActiveWorkbook", DISPATCH_PROPERTYGET, [crash](plat::DispatchCall&) -> HRESULT {
      if (crash) {
        const ULONG_PTR arguments[] = {0, 0};  // a read of address 0
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 2, arguments);
      }
      throw NotAnAutomationError{};
    });
  }
};

void UseBrokenExcel(bool crash) {
  auto* broken = new BrokenExcel(crash);
  ReceiverWindow->excelApp.AttachDispatch(static_cast<IDispatch*>(broken));  // takes the reference
}

// Every failure shows where the step was and leaves the session and the
// drawing as they were: the table is not offered, the window stays.
TEST_F(OutputStepTest, AFailureShowsWhereTheStepWasAndKeepsTheSession) {
  const _se_translator_function previous = _set_se_translator(nullptr);
  InstallSeTranslator();
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    OutputKind box;
    std::function<std::string(int line)> text;  // the box's text (or report) for the recorded line
  };
  const Case cases[] = {
      {"failed close", [] { plat::SetExcelMemberFailure("Workbook.Close", XL_E_METHOD_FAILED); },
       OutputKind::MessageBox,
       // The message text of an automation error is the system's text for its code.
       [](int line) { return "CSignalDlg::OnOutputToDgn, " + std::to_string(line) + " - Unknown error 0x800A03EC"; }},
      {"not an automation error", [] { UseBrokenExcel(false); }, OutputKind::MessageBox,
       [](int line) {
         return "Unknown error raise in OnOutputToDgn function: CSignalDlg::OnOutputToDgn, " + std::to_string(line) +
                ".";
       }},
      {"crash", [] { UseBrokenExcel(true); }, OutputKind::AdvisoryBox,
       [](int line) {
         return "Catched the Exception in CSignalDlg::OnOutputToDgn: C0000005.\nCSignalDlg::OnOutputToDgn, " +
                std::to_string(line) + "\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorTraceLine = 0;
    c.breakIt();
    plat::cad::ClearTranscript();

    EXPECT_EQ(Output(), 1);

    EXPECT_EQ(ErrorTraceFunction, "CSignalDlg::OnOutputToDgn");
    EXPECT_GT(ErrorTraceLine, 0);
    const auto& transcript = plat::cad::Transcript();
    ASSERT_EQ(transcript.size(), 1u);
    const plat::cad::OutputRecord& box = transcript[0];
    EXPECT_EQ(box.kind, c.box);
    EXPECT_EQ(box.dialogId, -97);
    const std::string expected = c.text(ErrorTraceLine);
    if (c.box == OutputKind::AdvisoryBox) {
      EXPECT_EQ(box.text, "Please send this error to support@gridora.example.");
      EXPECT_EQ(box.detail.substr(0, expected.size()), expected);
    } else {
      EXPECT_EQ(box.text, expected);
    }
    EXPECT_NE(ReceiverWindow, nullptr);
    EXPECT_EQ(PlacementDescriptor, nullptr);
    EXPECT_TRUE(TableCells().empty());
    if (std::string(c.name) == "failed close") {
      EXPECT_FALSE(plat::RunningExcelProcesses().empty());  // not quit
    }
  }
  _set_se_translator(previous);
}

TEST_F(OutputStepTest, TheAddinLeavingEndsTheSessionWithoutTouchingTheDrawing) {
  const UInt32 old = AddOldTable();
  EXPECT_EQ(ReceiverWindow->OnRestoreHost(0, 0), 0);
  EXPECT_EQ(ReceiverWindow, nullptr);
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(TableCells(), std::vector<UInt32>{old});
}

// The link names the store's document only for a store string; its local
// copy goes only once the add-in marked the document done with "?".
TEST(LinkedWorkbookPathTest, StoreStringsAndMarks) {
  const std::string fullName = "Z:\\tmp\\Costs.xlsx";
  struct Case {
    const char* stored;
    const char* path;
    bool deleteLocalCopy;
  } const cases[] = {
      {"", "Z:\\tmp\\Costs.xlsx", false},
      {"pw*{GUID}*Costs.xlsx", "pw*{GUID}*Costs.xlsx", false},
      {"pw*{GUID}*Costs.xlsx?", "pw*{GUID}*Costs.xlsx", true},
      {"pw*{GUID}*Costs.xlsx??", "pw*{GUID}*Costs.xlsx", true},
      {"?*", "?*", false},  // a mark only at the start is no mark
      {"*?", "*", true},
  };
  for (const Case& c : cases) {
    bool deleteLocalCopy = !c.deleteLocalCopy;
    EXPECT_EQ(LinkedWorkbookPath(c.stored, fullName, deleteLocalCopy), c.path) << c.stored;
    EXPECT_EQ(deleteLocalCopy, c.deleteLocalCopy) << c.stored;
  }
}

}  // namespace
