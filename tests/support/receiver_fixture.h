#pragma once
// A receiver window in the CAD process with an Excel of its own connection,
// and the means to send it the transfer as that Excel's add-in would.
#include <cstring>
#include <string>
#include <vector>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "platform/excel/excel_application.h"
#include "platform/win/messages.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

// A cell record with an address in the area "$A$1:$C$3" of "Sheet1".
inline CellTransferRecord CellRecord(const char* address, const char* sheet = "Sheet1") {
  CellTransferRecord record;
  record.address = address;
  record.areaAddress = "$A$1:$C$3";
  record.sheetName = sheet;
  record.fontName = "Arial";
  record.fontSize = 10;
  record.underline = -4142;
  record.text = u"x";
  return record;
}

class ReceiverTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    FuncState = kFuncStateCreate;
    ASSERT_TRUE(dlg_->Create(kReceiverDialogTemplate, nullptr));
    ASSERT_TRUE(dlg_->excelApp.CreateDispatch(kExcelApplicationProgId));
    ASSERT_TRUE(dlg_->TakeExcelProcess());
    excel_ = plat::RunningExcelProcesses().back();
    dlg_->currentTable = &table_;
  }
  void TearDown() override {
    delete dlg_;
    FuncState = kFuncStateCreate;
    MachineTest::TearDown();
  }

  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam, plat::ProcessId from = 0) {
    plat::ProcessScope scope(from ? from : excel_);
    return ::SendMessage(dlg_->GetSafeHwnd(), msg, wParam, lParam);
  }
  void Begin(int rows, int cellsPerRow) { Send(WM_TABLE_BEGIN, static_cast<WPARAM>(rows), cellsPerRow); }
  void End(LPARAM flags) { Send(WM_TABLE_END, 0, flags); }
  void SendData(ULONG_PTR kind, const void* data, std::size_t size, plat::ProcessId from = 0) {
    COPYDATASTRUCT copy{kind, static_cast<DWORD>(size), const_cast<void*>(data)};
    Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), from);
  }
  void SendCell(const CellTransferRecord& record, plat::ProcessId from = 0) {
    const auto bytes = EncodeCellRecord(record);
    SendData(kCopyDataRecord, bytes.data(), bytes.size(), from);
  }
  void SendText(ULONG_PTR kind, const std::string& text) { SendData(kind, text.c_str(), text.size() + 1); }
  // Sends `count` cells named A1, A2, ... in the given sheet.
  void SendCells(int count, const char* sheet = "Sheet1") {
    for (int i = 1; i <= count; ++i) SendCell(CellRecord(("$A$" + std::to_string(i)).c_str(), sheet));
  }
  // The messages the window posted itself, taken from the queue.
  std::vector<MSG> Posted() {
    std::vector<MSG> posted;
    for (MSG msg; PeekMessage(&msg, dlg_->GetSafeHwnd(), 0, 0, PM_REMOVE);) posted.push_back(msg);
    return posted;
  }
  std::vector<std::string> Addresses(const CGridora& table, int rowIndex) const {
    std::vector<std::string> addresses;
    for (const auto& cell : table.rows.at(static_cast<std::size_t>(rowIndex)).cells)
      addresses.push_back(cell.GetAddress());
    return addresses;
  }

  CSignalDlg* dlg_ = new CSignalDlg;
  CGridora table_;
  plat::ProcessId excel_ = 0;
};

}  // namespace gridora::testing
