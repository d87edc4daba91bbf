// A table from the add-in's sender in Excel to the CAD library's receiver, into
// the drawing as a linked "Cell_Gridora" cell, and back from the saved file.
// Each side's code comes from its own library through a fixture module loaded
// by path: the sender fixture links the add-in, the receiver fixture the CAD
// library (whose output step comes later; the fixture writes the table as that
// step will).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/ole_date_time.h"
#include "platform/win/processes.h"
#include "tests/e2e/built_library.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/stored_table_summary.h"

namespace {

using namespace gridora::testing;

using StartFn = DWORD (*)();
using OutputFn = const StoredTableSummary* (*)(const char*);
using StopFn = void (*)();
using ConnectFn = bool (*)();
using SendAreaFn = void (*)(int, int, const CellTransferRecord*, const ShapeTransferRecord*, int);
using EndFn = void (*)(LPARAM);
using DisconnectFn = void (*)();

CellTransferRecord Cell(int row, int column, const char16_t* text) {
  CellTransferRecord c;
  const std::string name = "$" + std::string(1, static_cast<char>('A' + column)) + "$" + std::to_string(row + 1);
  c.address = name;
  c.left = 48.0 * column;
  c.top = 15.0 * row;
  c.width = 48;
  c.height = 15;
  c.mergeWidth = 48;
  c.mergeHeight = 15;
  c.fontSize = 10;
  c.fontName = "Arial";
  c.underline = -4142;
  c.horizontalAlignment = -4131;  // left
  c.verticalAlignment = -4107;    // bottom
  c.text = text;
  c.interiorColorIndex = row == 0 ? 6 : -4142;
  c.interiorColor = 0x00FFFF;
  c.interiorPattern = row == 0 ? 1 : -4142;
  c.bold = row == 0 ? 1 : 0;
  c.bottomBorder = {1, 2, 0, 0};  // continuous, thin
  c.areaAddress = "$A$1:$B$2";
  c.sheetName = "Kosten";
  return c;
}

class TableReceiverEndToEndTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "Drawings");
    cad_ = plat::CreateProcess("ustation.exe");
    plat::ProcessScope scope(cad_);
    Load("qnlGridora.so");
    receiver_ = Load("table_receiver_fixture.so");
  }
  void TearDown() override {
    if (sender_) {
      plat::ProcessScope scope(excel_);
      Entry<DisconnectFn>(sender_, "TransferSender_Disconnect")();
    }
    if (receiver_) {
      plat::ProcessScope scope(cad_);
      Entry<StopFn>(receiver_, "TableReceiver_Stop")();
    }
    // Each process frees what it loaded; an ended process let go of its own.
    for (const auto& [process, module] : modules_) {
      if (!plat::ProcessExists(process)) continue;
      plat::ProcessScope scope(process);
      EXPECT_TRUE(FreeLibrary(module));
    }
    MachineTest::TearDown();
  }
  HMODULE Load(const char* fileName) {
    const std::string path = plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/" + fileName);
    HMODULE module = LoadLibrary(path.c_str());
    EXPECT_NE(module, nullptr) << fileName << ": " << plat::LastModuleLoadError();
    if (module) modules_.emplace_back(plat::CurrentProcess(), module);
    return module;
  }

  plat::ProcessId cad_ = 0;
  plat::ProcessId excel_ = 0;
  HMODULE receiver_ = nullptr;
  HMODULE sender_ = nullptr;
  std::vector<std::pair<plat::ProcessId, HMODULE>> modules_;
};

TEST_F(TableReceiverEndToEndTest, ReceivedTableIsStoredLinkedAndReadBackFromTheSavedFile) {
  ASSERT_NE(receiver_, nullptr);
  {
    plat::ProcessScope scope(cad_);
    excel_ = Entry<StartFn>(receiver_, "TableReceiver_Start")();
  }
  ASSERT_NE(excel_, 0u);
  std::vector<CellTransferRecord> cells = {Cell(0, 0, u"Größe"), Cell(0, 1, u"Preis €"),
                                           Cell(1, 0, u"1/2 in"), Cell(1, 1, u"12,50")};
  cells[0].runList = "Arial|b1|i0|s0|2:Arial|b0|i1|s2|5";
  ShapeTransferRecord line;
  line.type = 9;  // a line, which is no AutoShape
  line.autoShapeType = -2;
  line.width = 40;
  line.height = 10;
  line.lineVisible = -1;
  line.lineWeight = 0.75;
  {
    // The add-in runs in the Excel that the receiver's connection started.
    plat::ProcessScope scope(excel_);
    Load("qnGridoraV8i.so");
    sender_ = Load("transfer_sender_fixture.so");
    ASSERT_NE(sender_, nullptr);
    ASSERT_TRUE(Entry<ConnectFn>(sender_, "TransferSender_Connect")());
    Entry<SendAreaFn>(sender_, "TransferSender_SendArea")(2, 2, cells.data(), &line, 1);
    Entry<EndFn>(sender_, "TransferSender_End")(kTableEndFinished);
  }
  const StoredTableSummary* summary = nullptr;
  {
    plat::ProcessScope scope(cad_);
    summary = Entry<OutputFn>(receiver_, "TableReceiver_Output")("C:\\Data\\Kosten 2026.xlsx");
  }
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(summary->outputPosted);
  EXPECT_EQ(summary->rows, 2);
  EXPECT_EQ(summary->cellsInFirstRow, 2);
  EXPECT_EQ(summary->firstText, u"Größe");
  EXPECT_EQ(summary->firstRuns, 2);
  EXPECT_EQ(summary->shapes, 1);
  EXPECT_EQ(summary->fontMapEntries, 2);  // Arial regular and bold
  EXPECT_EQ(summary->tableCells, 1);
  EXPECT_EQ(summary->storedWorkbook, "..\\Data\\Kosten 2026.xlsx");
  EXPECT_EQ(summary->resolvedWorkbook, "C:\\Data\\Kosten 2026.xlsx");
  EXPECT_EQ(summary->sheet, "Kosten");
  EXPECT_EQ(summary->range, "$A$1:$B$2");
  EXPECT_TRUE(summary->timeValid);
  EXPECT_EQ(summary->lastSaveTime, static_cast<double>(COleDateTime(2026, 12, 1, 9, 0, 0)));
  EXPECT_EQ(summary->read, summary->saved);
}

}  // namespace
