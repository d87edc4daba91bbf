// The first table area across the libraries: the add-in's sender in the Excel
// process writes the records, a receiver in the CAD host's process reads them
// with the CAD library's own copy of the reader. Everything is loaded by path
// through the module loader, as the desktop loads the libraries.
//
// The deliverables export only their entry points, and the add-in object and
// the real receiver that would drive the two windows come later; so two small
// fixture modules carry each side's code from its library: the sender fixture
// links the add-in's objects, the receiver fixture the CAD library's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"
#include "platform/win/drives.h"
#include "platform/win/messages.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/windows.h"
#include "tests/e2e/built_library.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/transfer_log.h"

namespace {

using namespace gridora::testing;

std::string BinaryPath(const char* fileName) {
  return plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/" + fileName);
}

// Every number of a cell different from every other number of both cells, and
// texts with characters of more than one byte or unit.
void FillCellNumbers(CellTransferRecord& c, int base) {
  c.left = base + 0.5;
  c.top = base + 1.25;
  c.width = base + 2.5;
  c.height = base + 3.75;
  c.mergeWidth = base + 4.5;
  c.mergeHeight = base + 5.25;
  c.fontSize = base + 6.5;
  int next = base + 7;
  for (std::int32_t* field : {&c.orientation, &c.indentLevel, &c.horizontalAlignment, &c.verticalAlignment,
                              &c.interiorColor, &c.interiorColorIndex, &c.interiorPattern, &c.patternColor,
                              &c.underline, &c.fontColor})
    *field = -(next++);
  for (std::uint8_t* flag : {&c.wrapText, &c.bold, &c.italic, &c.strikethrough}) *flag = static_cast<std::uint8_t>(next++);
  for (TransferBorder* border : {&c.leftBorder, &c.topBorder, &c.rightBorder, &c.bottomBorder})
    *border = {next++, next++, 0x00102030 + next++, static_cast<std::uint8_t>(next++)};
  for (TransferDiagonal* diagonal : {&c.diagonalDown, &c.diagonalUp}) *diagonal = {next++, next++, next++};
}

CellTransferRecord DistinctCell(int column) {
  CellTransferRecord c;
  FillCellNumbers(c, 100 * (column + 1));
  const std::string letter(1, static_cast<char>('A' + column));
  c.address = "$" + letter + "$1";
  c.mergeAddress = "$" + letter + "$1:$" + letter + "$2";
  c.text = u"Gr\u00FC\u00DFe \U0001F600 " + std::u16string(1, static_cast<char16_t>(u'A' + column));
  c.auxText2 = "aux " + letter;
  c.comment = "Kommentar \xC3\xA4 " + letter;
  c.runList = "Arial|b1|i0|s0|2:Arial|b0|i1|s2|" + std::to_string(c.text.size() - 1);
  c.fontName = "\xE5\xAE\x8B\xE4\xBD\x93 " + letter;
  c.areaAddress = "$A$1:$B$1";
  c.sheetName = "Bl\xC3\xA4tt 1";
  return c;
}

ShapeTransferRecord DistinctShape() {
  ShapeTransferRecord s;
  double value = 1000.5;
  for (double* field : {&s.left, &s.top, &s.width, &s.height, &s.negatedRotation, &s.fontSize, &s.lineWeight,
                        &s.lineTransparency, &s.fillTransparency, &s.adjustment1, &s.adjustment2})
    *field = (value += 1.25);
  int next = 2000;
  for (std::int32_t* field :
       {&s.lineVisible, &s.lineColor, &s.lineDashStyle, &s.beginArrowheadStyle, &s.beginArrowheadLength,
        &s.beginArrowheadWidth, &s.endArrowheadStyle, &s.endArrowheadLength, &s.endArrowheadWidth, &s.fillColor,
        &s.fillVisible, &s.verticalFlip, &s.horizontalFlip, &s.type, &s.autoShapeType, &s.textHorizontalAlignment,
        &s.textVerticalAlignment, &s.fontUnderline, &s.fontColor, &s.connector, &s.connectorType})
    *field = next++;
  s.bold = 1;
  s.italic = 2;
  s.imagePath = "C:\\Drawings\\Gridora Pictures\\Chart \xC3\xA9 1.png";
  s.fontName = "Calibri Light";
  s.text = u"Pfeil \u2192 \U0001F4C8";
  return s;
}

class TransferEndToEndTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    cad_ = plat::CreateProcess("ustation.exe");
    excel_ = plat::CreateProcess("EXCEL.EXE");
    {
      plat::ProcessScope scope(cad_);
      Load("qnlGridora.so");
      receiverModule_ = Load("transfer_receiver_fixture.so");
    }
    plat::ProcessScope scope(excel_);
    Load("qnGridoraV8i.so");
    Load("GridoraPW.so");
    senderModule_ = Load("transfer_sender_fixture.so");
  }
  void TearDown() override {
    if (receiverModule_) {
      plat::ProcessScope scope(cad_);
      Entry<DestroyReceiverFn>(receiverModule_, "TransferReceiver_Destroy")();
    }
    if (senderModule_) {
      plat::ProcessScope scope(excel_);
      Entry<DisconnectSenderFn>(senderModule_, "TransferSender_Disconnect")();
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
    HMODULE module = LoadLibrary(BinaryPath(fileName).c_str());
    EXPECT_NE(module, nullptr) << fileName << ": " << plat::LastModuleLoadError();
    if (module) modules_.emplace_back(plat::CurrentProcess(), module);
    return module;
  }

  plat::ProcessId cad_ = 0;
  plat::ProcessId excel_ = 0;
  HMODULE receiverModule_ = nullptr;
  HMODULE senderModule_ = nullptr;
  std::vector<std::pair<plat::ProcessId, HMODULE>> modules_;
};

TEST_F(TransferEndToEndTest, AreaArrivesIntactAndInOrderInTheCadProcess) {
  ASSERT_NE(receiverModule_, nullptr);
  ASSERT_NE(senderModule_, nullptr);
  {
    // The CAD library makes its receiver before it starts Excel.
    plat::ProcessScope scope(cad_);
    ASSERT_TRUE(Entry<CreateReceiverFn>(receiverModule_, "TransferReceiver_Create")());
  }
  const std::vector<CellTransferRecord> cells = {DistinctCell(0), DistinctCell(1)};
  const ShapeTransferRecord shape = DistinctShape();
  {
    plat::ProcessScope scope(excel_);
    ASSERT_TRUE(Entry<ConnectSenderFn>(senderModule_, "TransferSender_Connect")());
    Entry<SendAreaFn>(senderModule_, "TransferSender_SendArea")(1, 2, cells.data(), &shape, 1);
    Entry<EndTransferFn>(senderModule_, "TransferSender_End")(kTableEndFinished);
  }

  const auto sender = reinterpret_cast<WPARAM>(FindWindow(nullptr, kSenderWindowCaption));
  ASSERT_NE(sender, 0u);
  const auto from = [&](UINT msg, WPARAM w, LPARAM l, ULONG_PTR kind, DWORD size) {
    return ReceivedMessage{msg, w, l, kind, size, excel_, cad_};
  };
  const std::vector<ReceivedMessage> expected = {
      from(WM_TABLE_BEGIN, 1, 2, 0, 0),
      from(WM_COPYDATA, sender, 0, kCopyDataRecord, 13032),
      from(WM_COPYDATA, sender, 0, kCopyDataRecord, 13032),
      from(WM_COPYDATA, sender, 0, kCopyDataRecord, 4672),
      from(WM_TABLE_END, 0, kTableEndFinished, 0, 0),
  };
  const TransferLog& log = *Entry<ReceiverLogFn>(receiverModule_, "TransferReceiver_Log")();
  EXPECT_EQ(log.messages, expected);
  EXPECT_EQ(log.cells, cells);
  ASSERT_EQ(log.shapes.size(), 1u);
  EXPECT_EQ(log.shapes[0], shape);
}

}  // namespace
