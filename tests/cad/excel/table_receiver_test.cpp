// The receiver window: message sequences as the add-in sends them.
#include <gtest/gtest.h>

#include "platform/cad/transcript.h"
#include "tests/support/receiver_fixture.h"

namespace {

using gridora::testing::CellRecord;
using gridora::testing::ReceiverTest;

TEST_F(ReceiverTest, TheWindowIsFoundByItsCaptionAndStaysHidden) {
  EXPECT_EQ(FindWindow(nullptr, "2815DA81-AD05-4739-A2AA-3929B1E3CF56"), dlg_->GetSafeHwnd());
  EXPECT_FALSE(dlg_->IsWindowVisible());
  EXPECT_EQ(dlg_->areaCounter, -1);
  EXPECT_EQ(dlg_->excelMajorVersion, 9);
}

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

class EditOrUpdateTest : public ReceiverTest, public ::testing::WithParamInterface<std::int32_t> {};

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
  EXPECT_EQ(Addresses(table_, 2), (std::vector<std::string>{"$A$1", "$A$2", "$A$3"}));
}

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

TEST_F(ReceiverTest, ATextEndsWithItsDataEvenWithoutATerminator) {
  const char text[] = "Datasource*{6F0A}garbage";
  SendData(kCopyDataDocumentPath, text, 17);
  EXPECT_EQ(dlg_->pwDocumentPath, "Datasource*{6F0A}");
  SendData(kCopyDataDocumentPath, text, 0);  // no data: ignored
  EXPECT_EQ(dlg_->pwDocumentPath, "Datasource*{6F0A}");
}

struct EndCase {
  const char* name;
  LPARAM flags;
  bool noAutoOutput;
  std::vector<UINT> posted;
};

class EndFlagsTest : public ReceiverTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndFlagsTest, PostsTheStepTheFlagsAsk) {
  const EndCase& c = GetParam();
  dlg_->SetNoAutoOutput(c.noAutoOutput);
  Begin(1, 1);
  End(c.flags);
  End(c.flags);  // a second end is ignored
  std::vector<UINT> posted;
  for (const MSG& msg : Posted()) {
    posted.push_back(msg.message);
    EXPECT_EQ(msg.lParam, c.flags);
  }
  EXPECT_EQ(posted, c.posted);
  EXPECT_EQ(dlg_->IsAddinLeaving(), (c.flags & kTableEndDisconnecting) != 0);
  EXPECT_FALSE(dlg_->receiving);
}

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

TEST_F(ReceiverTest, AnEndAfterANewBeginIsAcceptedAgain) {
  Begin(1, 1);
  End(kTableEndFinished);
  FuncState = kFuncStateEdit;
  Begin(1, 1);
  End(kTableEndFinished);
  EXPECT_EQ(Posted().size(), 2u);
}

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

TEST_F(ReceiverTest, AfterExcelIsRestartedTheNewOneIsHeard) {
  dlg_->excelApp.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
  dlg_->excelApp.ReleaseDispatch();
  ASSERT_TRUE(dlg_->excelApp.CreateDispatch(kExcelApplicationProgId));
  const plat::ProcessId restarted = plat::RunningExcelProcesses().back();
  ASSERT_NE(restarted, excel_);
  excel_ = restarted;
  Begin(1, 1);
  EXPECT_TRUE(dlg_->receiving);
}

TEST_F(ReceiverTest, WithoutExcelNothingIsHeard) {
  dlg_->excelApp.ReleaseDispatch();  // Excel ends with its last reference
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());
  Send(WM_TABLE_BEGIN, 1, 1, plat::CurrentProcess());
  EXPECT_FALSE(dlg_->receiving);
}

TEST_F(ReceiverTest, BeginTakesTheAreaAndThePendingWorkbook) {
  dlg_->pendingLink.workbookPath = "C:\\Data\\book.xlsx";
  Begin(7, 4);
  EXPECT_EQ(dlg_->rowCount, 7);
  EXPECT_EQ(dlg_->cellsPerRow, 4);
  EXPECT_TRUE(dlg_->receiving);
  EXPECT_EQ(table_.workbookPath, "C:\\Data\\book.xlsx");
  EXPECT_EQ(dlg_->areaCounter, 0);
}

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
