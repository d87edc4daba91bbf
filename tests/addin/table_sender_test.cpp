// The add-in's sender window: what a receiver window in the CAD process sees,
// in order, for the transfers the add-in makes; and silence without a receiver.
#include "addin/table_sender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"
#include "platform/win/messages.h"
#include "platform/win/processes.h"
#include "platform/win/windows.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/recording_receiver.h"

namespace {

using namespace gridora::testing;

// Records each range argument and returns 3, so the test can see both what the message passes in
// and that the import's result comes back as the message result.
class FakeAddin : public CRangeImporter {
 public:
  int ImportRange(int selectedRange) override {
    calls.push_back(selectedRange);
    return 3;
  }
  std::vector<int> calls;
};

class SignalDialogTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The fake machine gets a CAD process, where receivers live, and a spreadsheet process, where
    // the sender is created and sends.
    cad_ = plat::CreateProcess("ustation.exe");
    excel_ = plat::CreateProcess("EXCEL.EXE");
  }
  // Creates the sender in Excel as the add-in's connection does.
  std::unique_ptr<CSignalDialog> Connect(CRangeImporter* addin = nullptr) {
    // The sender is created inside the spreadsheet process's scope, and the tests make their sends
    // inside the same scope.
    plat::ProcessScope scope(excel_);
    auto sender = std::make_unique<CSignalDialog>(addin, nullptr);
    EXPECT_TRUE(sender->Create(kSignalDialogTemplate, nullptr));
    return sender;
  }
  plat::ProcessId cad_ = 0;
  plat::ProcessId excel_ = 0;
};

TEST_F(SignalDialogTest, SenderWindowIsHiddenWithItsCaption) {
  auto sender = Connect();
  char caption[64] = {};
  GetWindowText(sender->GetSafeHwnd(), caption, sizeof caption);
  EXPECT_STREQ(caption, "EE31D9CE-5075-4dd4-B3B9-431D727FADD0");
  // The window stays hidden.
  EXPECT_FALSE(IsWindowVisible(sender->GetSafeHwnd()));
}

TEST_F(SignalDialogTest, OneCellAreaGivesBeginRecordEnd) {
  RecordingReceiver receiver(cad_);
  auto sender = Connect();
  const CellRecordBytes record = EncodeCellRecord({.address = "$A$1", .text = u"x"});
  {
    plat::ProcessScope scope(excel_);
    sender->SendAreaStart(1, 1);
    EXPECT_TRUE(sender->SendCellRecord(record.data(), record.size()));
    sender->SendAreaEnd(kTableEndFinished);
  }
  const HWND from = sender->GetSafeHwnd();
  // A one-by-one area gives exactly a begin with its rows and columns, one record from the
  // sender's window, and one end carrying kTableEndFinished's code.
  const std::vector<Seen> expected = {Begin(1, 1), Record(from, 13032), End(1)};
  EXPECT_EQ(receiver.Messages(), expected);
  ASSERT_EQ(receiver.Data().size(), 1u);
  // The record's bytes reach the receiver unchanged.
  EXPECT_TRUE(std::equal(record.begin(), record.end(), receiver.Data()[0].begin()));
}

TEST_F(SignalDialogTest, SeveralAreasEndOnceAfterTheLast) {
  RecordingReceiver receiver(cad_);
  auto sender = Connect();
  const CellRecordBytes cell = EncodeCellRecord({.address = "$A$1"});
  const ShapeRecordBytes shape = EncodeShapeRecord({.width = 10});
  {
    // Areas of 1 x 2 and 2 x 1 cells, the sheet's one shape offered with each.
    plat::ProcessScope scope(excel_);
    // Each area opens with its own begin and no end of its own; shape records go through the same
    // SendCellRecord call as cells.
    for (const auto& [rows, columns] : {std::pair{1, 2}, std::pair{2, 1}}) {
      sender->SendAreaStart(rows, columns);
      for (int i = 0; i < rows * columns; ++i) sender->SendCellRecord(cell.data(), cell.size());
      sender->SendCellRecord(shape.data(), shape.size());
    }
    sender->SendAreaEnd(kTableEndFinished);
  }
  const HWND from = sender->GetSafeHwnd();
  const std::vector<Seen> expected = {
      Begin(1, 2), Record(from, 13032), Record(from, 13032), Record(from, 4672),
      Begin(2, 1), Record(from, 13032), Record(from, 13032), Record(from, 4672),
      End(1)};
  EXPECT_EQ(receiver.Messages(), expected);
}

TEST_F(SignalDialogTest, TextsCarryTheirTerminator) {
  RecordingReceiver receiver(cad_);
  auto sender = Connect();
  const char* status = "100% of Sheet1 is loaded.";
  const char* document = "Datasource*{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  {
    plat::ProcessScope scope(excel_);
    EXPECT_EQ(sender->SendText(kCopyDataDocumentPath, document), 1);
    EXPECT_EQ(sender->SendText(kCopyDataStatusText, status), 1);
    // A null text sends nothing and returns 0; each sent text returns 1.
    EXPECT_EQ(sender->SendText(kCopyDataStatusText, nullptr), 0);
    sender->SendAreaEnd(kTableEndDisconnecting);
  }
  const HWND from = sender->GetSafeHwnd();
  const std::vector<Seen> expected = {Text(from, 2, std::strlen(document) + 1),
                                      Text(from, 1, std::strlen(status) + 1), End(2)};
  EXPECT_EQ(receiver.Messages(), expected);
  ASSERT_EQ(receiver.Data().size(), 2u);
  // Thanks to the terminator, the received status bytes read back as a C string.
  EXPECT_STREQ(reinterpret_cast<const char*>(receiver.Data()[1].data()), status);
}

// The receiver is looked up once, when the sender is created: one that appears
// later is never reached, and every send is a silent no-op.
TEST_F(SignalDialogTest, WithoutReceiverAtCreationNothingIsSent) {
  auto sender = Connect();
  // Created after the sender, so this receiver does not exist when the sender looks one up.
  RecordingReceiver lateReceiver(cad_);
  const CellRecordBytes record = EncodeCellRecord({});
  plat::ProcessScope scope(excel_);
  sender->SendAreaStart(1, 1);
  // With no receiver, a record send reports false, and the other calls send nothing.
  EXPECT_FALSE(sender->SendCellRecord(record.data(), record.size()));
  EXPECT_EQ(sender->SendText(kCopyDataStatusText, "Sheet1 is loaded."), 0);
  sender->SendAreaEnd(kTableEndFinished);
  EXPECT_EQ(sender->ReceiverWindow(), nullptr);
  EXPECT_TRUE(lateReceiver.Messages().empty());
}

TEST_F(SignalDialogTest, ImportRequestRunsTheAddinsImport) {
  FakeAddin addin;
  auto sender = Connect(&addin);
  auto withoutAddin = Connect();
  const HWND hwnd = sender->GetSafeHwnd();
  EXPECT_EQ(SendMessage(hwnd, WM_IMPORT_REQUEST, 0, 0), 3);
  EXPECT_EQ(SendMessage(hwnd, WM_IMPORT_REQUEST, 0, 1), 3);
  // Only bit 40 is set, yet the import sees 1: the whole lParam is tested for non-zero instead of
  // being cut to 32 bits, which would have made it 0.
  EXPECT_EQ(SendMessage(hwnd, WM_IMPORT_REQUEST, 0, LPARAM{1} << 40), 3);
  EXPECT_EQ(addin.calls, (std::vector<int>{0, 1, 1}));
  // A sender with no add-in answers 0, and the fake's calls stay at three.
  EXPECT_EQ(SendMessage(withoutAddin->GetSafeHwnd(), WM_IMPORT_REQUEST, 0, 1), 0);
}

}  // namespace
