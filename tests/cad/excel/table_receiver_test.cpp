// The receiver window: message sequences as the add-in sends them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/cad/output.h"
#include "platform/cad/transcript.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/variant.h"
#include "platform/win/windows.h"
#include "tests/support/receiver_fixture.h"

namespace {

using gridora::testing::CellRecord;
using gridora::testing::ReceiverTest;

// The fixture's window is located by this fixed caption. A fresh window has no area begun
// (areaCounter -1) and Excel major version 9.
TEST_F(ReceiverTest, TheWindowIsFoundByItsCaptionAndStaysHidden) {
  EXPECT_EQ(FindWindow(nullptr, "2815DA81-AD05-4739-A2AA-3929B1E3CF56"), dlg_->GetSafeHwnd());
  EXPECT_FALSE(dlg_->IsWindowVisible());
  EXPECT_EQ(dlg_->areaCounter, -1);
  EXPECT_EQ(dlg_->excelMajorVersion, 9);
}

// A 2 by 2 area of four records fills two rows of two in the command's own table. With a single
// area, nothing goes to the queue.
TEST_F(ReceiverTest, CreateWithOneAreaFillsTheCommandTableAndQueuesNothing) {
  Begin(2, 2);
  SendCells(4);
  End(kTableEndFinished);
  ASSERT_EQ(table_.GetRowCount(), 2);
  EXPECT_EQ(Addresses(table_, 0), (std::vector<std::string>{"$A$1", "$A$2"}));
  EXPECT_EQ(Addresses(table_, 1), (std::vector<std::string>{"$A$3", "$A$4"}));
  EXPECT_EQ(table_.rangeAddress, "$A$1:$C$3");
  EXPECT_EQ(table_.sheetName, "Sheet1");
  EXPECT_TRUE(dlg_->receivedTables.empty());
}

// In the default state each later Begin without an End opens a new queued table. currentTable
// follows the newest one, and areaCounter is the zero-based index of the last area.
TEST_F(ReceiverTest, CreateWithThreeAreasQueuesTheLaterTwoInOrder) {
  const char* sheets[] = {"First", "Second", "Third"};
  for (const char* sheet : sheets) {
    Begin(1, 2);
    SendCells(2, sheet);
  }
  End(kTableEndFinished);
  EXPECT_EQ(table_.sheetName, "First");
  ASSERT_EQ(dlg_->receivedTables.size(), 2u);
  EXPECT_EQ(dlg_->receivedTables[0]->sheetName, "Second");
  EXPECT_EQ(dlg_->receivedTables[1]->sheetName, "Third");
  EXPECT_EQ(dlg_->currentTable, dlg_->receivedTables[1].get());
  EXPECT_EQ(dlg_->areaCounter, 2);
}

// Edit and update states share one expectation, so the state is the test parameter.
class EditOrUpdateTest : public ReceiverTest, public ::testing::WithParamInterface<std::int32_t> {};

// In these states a second Begin appends its rows to the same table instead of queueing one, and
// the End resets areaCounter to -1.
TEST_P(EditOrUpdateTest, TwoAreasFollowOneAnotherInOneTable) {
  FuncState = GetParam();
  Begin(1, 2);
  SendCells(2, "First");
  Begin(1, 1);
  SendCell(CellRecord("$B$7", "Second"));
  End(kTableEndFinished);
  ASSERT_EQ(table_.GetRowCount(), 2);
  EXPECT_EQ(Addresses(table_, 1), std::vector<std::string>{"$B$7"});
  EXPECT_TRUE(dlg_->receivedTables.empty());
  EXPECT_EQ(dlg_->areaCounter, -1);
}

INSTANTIATE_TEST_SUITE_P(States, EditOrUpdateTest, ::testing::Values(kFuncStateEdit, kFuncStateUpdate));

// Eight records at three per row complete two rows; the last two wait in an open row that the End
// discards.
TEST_F(ReceiverTest, EightRecordsOfThreePerRowGiveTwoRows) {
  Begin(3, 3);
  SendCells(8);
  End(kTableEndFinished);
  ASSERT_EQ(table_.GetRowCount(), 2);
  EXPECT_EQ(Addresses(table_, 1), (std::vector<std::string>{"$A$4", "$A$5", "$A$6"}));
  // The open row was dropped by the end: a new area starts clean.
  FuncState = kFuncStateEdit;
  Begin(1, 3);
  SendCells(3);
  ASSERT_EQ(table_.GetRowCount(), 3);
  // The new row holds only the three cells of the new area, none of the two that were dropped.
  EXPECT_EQ(Addresses(table_, 2), (std::vector<std::string>{"$A$1", "$A$2", "$A$3"}));
}

// Counts sent over the raw message are 64-bit, so the cases cover values that are zero, negative
// and too large for an int.
struct AreaCountCase {
  const char* name;
  std::int64_t rows, columns;  // as WM_TABLE_BEGIN carries them
  int records;                 // cell records sent after the begin
  std::vector<std::size_t> rowSizes;  // the rows the table ends with
  std::string message;                // the message centre's text; none when empty
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const AreaCountCase& c, std::ostream* os) { *os << c.name; }

class AreaCountTest : public ReceiverTest, public ::testing::WithParamInterface<AreaCountCase> {};

// Counts come from another process: an area without cells is ignored whole
// and an area never takes more cells than its rows and columns hold.
TEST_P(AreaCountTest, AnAreaTakesOnlyTheCellsItsCountsHold) {
  const AreaCountCase& c = GetParam();
  // Sends the message directly rather than through Begin, so that the counts reach the window
  // unchecked.
  Send(WM_TABLE_BEGIN, static_cast<WPARAM>(c.rows), static_cast<LPARAM>(c.columns));
  SendCells(c.records);
  End(kTableEndFinished);
  std::vector<std::size_t> rowSizes;
  for (const CGridoraRow& row : table_.rows) rowSizes.push_back(row.cells.size());
  EXPECT_EQ(rowSizes, c.rowSizes);
  const auto messages = plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageCenter);
  EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  if (!c.message.empty()) {
    // An ignored area is reported as a warning.
    EXPECT_EQ(plat::cad::Transcript().back().number, OutputMessagePriority_Warning);
    EXPECT_EQ(dlg_->areaCounter, -1);  // no area was begun
  }
  EXPECT_TRUE(dlg_->receivedTables.empty());
}

// A 2 by 2 area takes four of seven records and drops the other three. Zero or negative counts
// give no rows and one warning naming both counts. 0x100000001 cut to 32 bits would read 1, yet
// the message prints 4294967297, so the full value is what the check sees.
INSTANTIATE_TEST_SUITE_P(
    Counts, AreaCountTest,
    ::testing::Values(
        AreaCountCase{"ExactArea", 2, 3, 6, {3, 3}, ""},
        AreaCountCase{"CellsBeyondTheAreaAreIgnored", 2, 2, 7, {2, 2}, ""},
        AreaCountCase{"ZeroColumns", 2, 0, 4, {}, "The table area of 2 rows and 0 columns is ignored."},
        AreaCountCase{"ZeroRows", 0, 3, 3, {}, "The table area of 0 rows and 3 columns is ignored."},
        AreaCountCase{"NegativeColumns", 1, -1, 2, {}, "The table area of 1 rows and -1 columns is ignored."},
        AreaCountCase{"NegativeRows", -5, 2, 2, {}, "The table area of -5 rows and 2 columns is ignored."},
        AreaCountCase{"RowsBeyondAnInt", 0x100000001, 1, 2, {},
                      "The table area of 4294967297 rows and 1 columns is ignored."}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The 2 by 2 area has one full row and one open row when the 1 by 0 area arrives. That bad Begin
// stops receiving and drops the open row, but areaCounter stays 0, so the next good area counts as
// the second and is queued.
TEST_F(ReceiverTest, AnIgnoredAreaClosesTheAreaBeforeIt) {
  Begin(2, 2);
  SendCells(3);
  Begin(1, 0);
  SendCells(2);
  // Neither the open row nor the ignored area's cells reach the first table.
  ASSERT_EQ(table_.GetRowCount(), 1);
  EXPECT_EQ(Addresses(table_, 0), (std::vector<std::string>{"$A$1", "$A$2"}));
  EXPECT_FALSE(dlg_->receiving);
  EXPECT_EQ(dlg_->areaCounter, 0);
  Begin(1, 1);  // the next good area is the second of the command
  SendCells(1);
  ASSERT_EQ(dlg_->receivedTables.size(), 1u);
  EXPECT_EQ(dlg_->receivedTables[0]->GetRowCount(), 1);
}

// Three records without an address fill the three slots of a row, so cellCounter returns to 0, but
// no empty row is appended. A later row with one empty and two good records keeps just the two.
TEST_F(ReceiverTest, ARowOfEmptyAddressesCountsButIsNotAppended) {
  Begin(2, 3);
  for (int i = 0; i < 3; ++i) SendCell(CellRecord(""));
  EXPECT_EQ(table_.GetRowCount(), 0);
  EXPECT_EQ(dlg_->cellCounter, 0);
  SendCell(CellRecord(""));
  SendCells(2);
  ASSERT_EQ(table_.GetRowCount(), 1);
  EXPECT_EQ(Addresses(table_, 0), (std::vector<std::string>{"$A$1", "$A$2"}));
}

// A number no sheet can hold marks a damaged record: like a record without an
// address it makes no cell but keeps its place in the row.
TEST_F(ReceiverTest, ARecordWithANumberNoSheetHoldsCountsButMakesNoCell) {
  // Each listed field is tried with each damaged value. Edit state lets every Begin append to the
  // cleared table_.
  const std::pair<const char*, double CellTransferRecord::*> fields[] = {
      {"left", &CellTransferRecord::left},
      {"top", &CellTransferRecord::top},
      {"width", &CellTransferRecord::width},
      {"height", &CellTransferRecord::height},
      {"merge width", &CellTransferRecord::mergeWidth},
      {"merge height", &CellTransferRecord::mergeHeight},
      {"font size", &CellTransferRecord::fontSize},
  };
  const double damaged[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300, -2e9};
  FuncState = kFuncStateEdit;
  for (const auto& [name, field] : fields) {
    for (double value : damaged) {
      table_.rows.clear();
      Begin(1, 2);
      CellTransferRecord record = CellRecord("$A$1");
      // The damaged record still takes the first slot of the two-cell row, which is why $B$1 alone
      // completes and appends the row.
      record.*field = value;
      EXPECT_FALSE(RecordMakesCell(record)) << name << " " << value;
      SendCell(record);
      SendCell(CellRecord("$B$1"));
      ASSERT_EQ(table_.GetRowCount(), 1) << name << " " << value;
      EXPECT_EQ(Addresses(table_, 0), std::vector<std::string>{"$B$1"}) << name << " " << value;
    }
  }
  // The largest numbers a sheet can hold still make a cell.
  CellTransferRecord large = CellRecord("$A$1");
  large.top = -1e9;
  large.width = 1e9;
  EXPECT_TRUE(RecordMakesCell(large));
}

// A record one byte short, an unknown kind 3, record bytes sent as a status text during a
// transfer, and a null payload: none of them adds a cell, counts a slot or prints a message.
TEST_F(ReceiverTest, DataOfAnotherSizeOrKindChangesNothing) {
  Begin(1, 1);
  const auto bytes = EncodeCellRecord(CellRecord("$A$1"));
  SendData(kCopyDataRecord, bytes.data(), bytes.size() - 1);
  SendData(3, bytes.data(), bytes.size());
  SendData(kCopyDataStatusText, bytes.data(), bytes.size());
  SendData(kCopyDataRecord, nullptr, 0);
  EXPECT_EQ(table_.GetRowCount(), 0);
  EXPECT_EQ(dlg_->cellCounter, 0);
  EXPECT_TRUE(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message).empty());
}

// Status texts and document paths sent during a transfer are dropped. Once the End has come, the
// status text is printed as sent, with its % signs unformatted, and the path is stored.
TEST_F(ReceiverTest, TextsAreTakenOnlyBetweenTransfers) {
  Begin(1, 1);
  SendText(kCopyDataStatusText, "during");
  SendText(kCopyDataDocumentPath, "ds*{during}");
  End(kTableEndFinished);
  EXPECT_TRUE(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message).empty());
  EXPECT_EQ(dlg_->pwDocumentPath, "");
  SendText(kCopyDataStatusText, "Reading 50% %s %d");
  SendText(kCopyDataDocumentPath, "Datasource*{6F0A}");
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message),
            std::vector<std::string>{"Reading 50% %s %d"});
  EXPECT_EQ(dlg_->pwDocumentPath, "Datasource*{6F0A}");
}

// The length of the data, not a terminator, ends the text: 17 bytes take exactly
// "Datasource*{6F0A}" and leave "garbage" out.
TEST_F(ReceiverTest, ATextEndsWithItsDataEvenWithoutATerminator) {
  const char text[] = "Datasource*{6F0A}garbage";
  SendData(kCopyDataDocumentPath, text, 17);
  EXPECT_EQ(dlg_->pwDocumentPath, "Datasource*{6F0A}");
  SendData(kCopyDataDocumentPath, text, 0);  // no data: ignored
  EXPECT_EQ(dlg_->pwDocumentPath, "Datasource*{6F0A}");
}

// The End flags, the window's no-auto-output setting, and the messages the End must post.
struct EndCase {
  const char* name;
  LPARAM flags;
  bool noAutoOutput;
  std::vector<UINT> posted;
};

class EndFlagsTest : public ReceiverTest, public ::testing::WithParamInterface<EndCase> {};

// A stored document path shows whether it survives the End. The second End shows that only the
// first one posts.
TEST_P(EndFlagsTest, PostsTheStepTheFlagsAsk) {
  const EndCase& c = GetParam();
  dlg_->SetNoAutoOutput(c.noAutoOutput);
  SendText(kCopyDataDocumentPath, "Datasource*{6F0A}");
  Begin(1, 1);
  End(c.flags);
  End(c.flags);  // a second end is ignored
  std::vector<UINT> posted;
  for (const MSG& msg : Posted()) {
    posted.push_back(msg.message);
    // Every posted step carries the End's flags unchanged in lParam.
    EXPECT_EQ(msg.lParam, c.flags);
  }
  EXPECT_EQ(posted, c.posted);
  // The transfer's document string waits for its output step, else it goes:
  // a later transfer without one never takes it.
  const bool outputFollows = c.posted == std::vector<UINT>{WM_OUTPUT_TO_DGN};
  EXPECT_EQ(dlg_->pwDocumentPath, outputFollows ? "Datasource*{6F0A}" : "");
  EXPECT_EQ(dlg_->IsAddinLeaving(), (c.flags & kTableEndDisconnecting) != 0);
  EXPECT_FALSE(dlg_->receiving);
}

// Flag 1 asks for output unless auto output is off; flag 2 means leaving and posts the restore
// step in every case, including when both flags are set. Bits above the low two are ignored, and
// no flags post nothing.
INSTANTIATE_TEST_SUITE_P(
    Flags, EndFlagsTest,
    ::testing::Values(EndCase{"Finished", 1, false, {WM_OUTPUT_TO_DGN}},
                      EndCase{"FinishedWithoutAutoOutput", 1, true, {}},
                      EndCase{"Leaving", 2, false, {WM_RESTORE_HOST}},
                      EndCase{"LeavingWithoutAutoOutput", 2, true, {WM_RESTORE_HOST}},
                      EndCase{"BothMeansLeaving", 3, false, {WM_RESTORE_HOST}},
                      EndCase{"HighBitsAreNotFlags", 0x101, false, {WM_OUTPUT_TO_DGN}},
                      EndCase{"NoFlags", 0, false, {}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// A later Begin arms the window again, so each of the two Ends posts once.
TEST_F(ReceiverTest, AnEndAfterANewBeginIsAcceptedAgain) {
  Begin(1, 1);
  End(kTableEndFinished);
  FuncState = kFuncStateEdit;
  Begin(1, 1);
  End(kTableEndFinished);
  EXPECT_EQ(Posted().size(), 2u);
}

// Without a table the Begin starts no transfer, so the End posts nothing and records no flags.
TEST_F(ReceiverTest, WithoutACurrentTableNothingIsReceivedOrPosted) {
  dlg_->currentTable = nullptr;
  FuncState = kFuncStateEdit;
  Begin(1, 1);  // does not touch a missing table
  SendCell(CellRecord("$A$1"));
  SendText(kCopyDataStatusText, "between");
  End(kTableEndFinished);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(dlg_->endFlags, 0);
  // With no table the record slot is open for texts.
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message), std::vector<std::string>{"between"});
}

// Messages from this process and from a second Excel are ignored: such a Begin starts nothing, a
// cell adds nothing, and an End neither stops the transfer nor posts.
TEST_F(ReceiverTest, OnlyTheConnectionsExcelIsHeard) {
  const plat::ProcessId cadProcess = plat::CurrentProcess();
  const plat::ProcessId otherExcel = plat::CreateProcess("EXCEL.EXE");
  for (plat::ProcessId stranger : {cadProcess, otherExcel}) {
    Send(WM_TABLE_BEGIN, 1, 1, stranger);
    EXPECT_FALSE(dlg_->receiving);
  }
  Begin(1, 1);
  SendCell(CellRecord("$A$1"), otherExcel);
  EXPECT_EQ(table_.GetRowCount(), 0);
  Send(WM_TABLE_END, 0, kTableEndFinished, otherExcel);
  EXPECT_TRUE(dlg_->receiving);
  EXPECT_TRUE(Posted().empty());
}

// After quitting and recreating Excel, TakeExcelProcess must pick up the new process; excel_ is
// updated so that Begin sends from it.
TEST_F(ReceiverTest, AfterExcelIsRestartedTheNewOneIsHeard) {
  dlg_->excelApp.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  dlg_->excelApp.ReleaseDispatch();
  ASSERT_TRUE(dlg_->excelApp.CreateDispatch(kExcelApplicationProgId));
  ASSERT_TRUE(dlg_->TakeExcelProcess());
  const plat::ProcessId restarted = plat::RunningExcelProcesses().back();
  ASSERT_NE(restarted, excel_);
  excel_ = restarted;
  Begin(1, 1);
  EXPECT_TRUE(dlg_->receiving);
}

// An Excel Application with a main window in a process of its own, which
// counts the calls for its Hwnd and can stop answering them.
class CountingApplication final : public plat::DispatchObject {
 public:
  CountingApplication() {
    process = plat::CreateProcess("EXCEL.EXE");
    plat::ProcessScope scope(process);
    const HWND window = plat::CreateProcWindow("XLMAIN", "Microsoft Excel", nullptr,
                                               [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); });
    // Counts every Hwnd request. When not answering, it fails with RPC_E_DISCONNECTED instead of
    // returning the handle as a 4-byte integer.
    AddMember(excel_dispid::kHwnd, "Hwnd", DISPATCH_PROPERTYGET, [this, window](plat::DispatchCall& call) {
      ++hwndCalls;
      if (!answering) return RPC_E_DISCONNECTED;
      call.Return(plat::MakeVariantI4(static_cast<LONG>(reinterpret_cast<std::intptr_t>(window))));
      return S_OK;
    });
  }

  plat::ProcessId process = 0;
  int hwndCalls = 0;
  bool answering = true;
};

class ExcelProcessTest : public ReceiverTest {
 protected:
  // The window's dispatch is released before the test's own references, then the base fixture
  // tears down.
  void TearDown() override {
    dlg_->excelApp.ReleaseDispatch();
    for (CountingApplication* application : applications_) application->Release();
    ReceiverTest::TearDown();
  }
  // Attaches the window to a new application (the driver holds a reference of its own).
  CountingApplication& Attach() {
    applications_.push_back(new CountingApplication);
    // The test keeps one reference per application, which TearDown releases.
    applications_.back()->AddRef();
    dlg_->excelApp.AttachDispatch(applications_.back());
    return *applications_.back();
  }
  // Sends a one-cell area and its end from `from`; true when the cell arrived.
  bool OneCellAreaArrives(plat::ProcessId from) {
    // Relies on edit state, where each accepted area appends one row to table_.
    const int rowsBefore = table_.GetRowCount();
    Send(WM_TABLE_BEGIN, 1, 1, from);
    SendCell(CellRecord("$A$1"), from);
    Send(WM_TABLE_END, 0, kTableEndFinished, from);
    return table_.GetRowCount() == rowsBefore + 1;
  }

  std::vector<CountingApplication*> applications_;
};

// Hwnd is asked once, when the process is taken; the later handlers use the stored process and
// never ask again.
TEST_F(ExcelProcessTest, ExcelIsAskedForItsProcessOnlyWhenAttached) {
  FuncState = kFuncStateEdit;
  CountingApplication& excel = Attach();
  ASSERT_TRUE(dlg_->TakeExcelProcess());
  EXPECT_EQ(dlg_->excelProcess, excel.process);
  EXPECT_EQ(excel.hwndCalls, 1);
  // A handler that called out to Excel now would hear nothing.
  excel.answering = false;
  Send(WM_TABLE_BEGIN, 2, 2, excel.process);
  for (int i = 0; i < 4; ++i) SendCell(CellRecord("$A$1"), excel.process);
  Send(WM_TABLE_END, 0, kTableEndFinished, excel.process);
  EXPECT_EQ(table_.GetRowCount(), 2);
  EXPECT_EQ(Posted().size(), 1u);
  EXPECT_EQ(excel.hwndCalls, 1);
}

// The stored process changes only when TakeExcelProcess is called. After that, neither the first
// application nor the fixture's Excel is heard.
TEST_F(ExcelProcessTest, AttachingAnotherExcelSwitchesTheProcessHeard) {
  FuncState = kFuncStateEdit;
  const CountingApplication& first = Attach();
  ASSERT_TRUE(dlg_->TakeExcelProcess());
  const CountingApplication& second = Attach();
  // Until the connection code takes the new process, the first one is heard.
  EXPECT_TRUE(OneCellAreaArrives(first.process));
  EXPECT_FALSE(OneCellAreaArrives(second.process));
  ASSERT_TRUE(dlg_->TakeExcelProcess());
  EXPECT_FALSE(OneCellAreaArrives(first.process));
  EXPECT_FALSE(OneCellAreaArrives(excel_));
  EXPECT_TRUE(OneCellAreaArrives(second.process));
}

// When Hwnd fails, excelProcess stays 0 and no sender is heard, not even the fixture's Excel or
// this process.
TEST_F(ExcelProcessTest, AnExcelThatDoesNotAnswerGivesNoProcess) {
  Attach().answering = false;
  EXPECT_FALSE(dlg_->TakeExcelProcess());
  EXPECT_EQ(dlg_->excelProcess, 0u);
  for (plat::ProcessId from : {applications_[0]->process, excel_, plat::CurrentProcess()}) {
    Send(WM_TABLE_BEGIN, 1, 1, from);
    EXPECT_FALSE(dlg_->receiving);
  }
}

// With the dispatch released, no Excel process remains, and even this process's Begin is ignored.
TEST_F(ReceiverTest, WithoutExcelNothingIsHeard) {
  dlg_->excelApp.ReleaseDispatch();  // Excel ends with its last reference
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  Send(WM_TABLE_BEGIN, 1, 1, plat::CurrentProcess());
  EXPECT_FALSE(dlg_->receiving);
}

// Begin stores the counts, starts receiving, copies the pending workbook path into the table, and
// sets areaCounter to 0 for the first area.
TEST_F(ReceiverTest, BeginTakesTheAreaAndThePendingWorkbook) {
  dlg_->pendingLink.workbookPath = "C:\\Data\\book.xlsx";
  Begin(7, 4);
  EXPECT_EQ(dlg_->rowCount, 7);
  EXPECT_EQ(dlg_->cellsPerRow, 4);
  EXPECT_TRUE(dlg_->receiving);
  EXPECT_EQ(table_.workbookPath, "C:\\Data\\book.xlsx");
  EXPECT_EQ(dlg_->areaCounter, 0);
}

// Destroying the window quits Excel, drops the dispatch, and clears both the queued and the placed
// tables. table_ belongs to the fixture, so its row survives.
TEST_F(ReceiverTest, DestructionQuitsExcelAndFreesTheQueuedTables) {
  Begin(1, 1);
  SendCells(1);
  Begin(1, 1);
  SendCells(1);
  ASSERT_EQ(dlg_->receivedTables.size(), 1u);
  dlg_->placedTables.push_back(std::make_unique<CGridora>());
  ASSERT_EQ(plat::RunningExcelProcesses().size(), 1u);
  ASSERT_TRUE(dlg_->DestroyWindow());
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  EXPECT_EQ(dlg_->excelApp.m_lpDispatch, nullptr);
  EXPECT_TRUE(dlg_->receivedTables.empty());
  EXPECT_TRUE(dlg_->placedTables.empty());
  EXPECT_EQ(table_.GetRowCount(), 1);  // the command's table is not the window's
}

}  // namespace
