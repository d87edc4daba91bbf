// fuzz-links: qnlGridora_static
// The receiver window driven by any sequence of transfer messages: begins with
// any counts, cell and shape records, data of other kinds and sizes, status
// texts and document strings, ends with any flags, the command's state
// changing and messages from a process that is not the connection's Excel.
// Nothing may crash or leak, and after every message the window's state holds
// together: an open area has positive counts and a row counter below its row,
// a table takes no more cells than were sent, every row it keeps has a cell,
// and a create command queues one table per later area.
//
// Input: one message after another, each an operation byte and its arguments
// (see Step); a message cut short by the end of the input is not sent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "cad/excel/table_receiver.h"
#include "cad/model/options/func_state.h"
#include "common/transfer_protocol.h"
#include "fuzz/compact_cell_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/cad/transcript.h"
#include "platform/excel/excel_application.h"
#include "platform/win/messages.h"
#include "platform/win/processes.h"

namespace {

using gridora::fuzz::Check;

// The input as a stream of bytes; reads past its end fail.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ == size_; }
  bool Byte(std::uint8_t& out) {
    if (at_ == size_) return false;
    out = data_[at_++];
    return true;
  }
  // `count` bytes, or false when fewer are left.
  bool Bytes(std::size_t count, const std::uint8_t*& out) {
    if (size_ - at_ < count) return false;
    out = data_ + at_;
    at_ += count;
    return true;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Shapes a record can ask for: MsoShapeType and AutoShapeType.
constexpr std::int32_t kShapeKinds[][2] = {{1, 1}, {1, 9}, {9, -2}, {1, 25}, {17, 1}, {1, 5}, {13, -2}};

struct Sequence {
  CSignalDlg& window;
  plat::ProcessId excel;
  plat::ProcessId stranger;
  bool fromStranger = false;
  std::int64_t cellsFromExcel = 0;

  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) {
    plat::ProcessScope scope(fromStranger ? stranger : excel);
    fromStranger = false;  // one message only
    return SendMessage(window.GetSafeHwnd(), msg, wParam, lParam);
  }
  void SendData(ULONG_PTR kind, const void* data, std::size_t size) {
    COPYDATASTRUCT copy{kind, static_cast<DWORD>(size), const_cast<void*>(data)};
    if (!fromStranger && kind == kCopyDataRecord && RecordKindOfSize(size) == TransferRecordKind::kCell)
      ++cellsFromExcel;
    Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  }
  bool Step(Input& in);
  bool SendShape(Input& in);
  void CheckState(const CGridora& commandTable) const;
};

bool Sequence::SendShape(Input& in) {
  const std::uint8_t* args = nullptr;
  if (!in.Bytes(6, args)) return false;
  ShapeTransferRecord shape;
  const auto& kind = kShapeKinds[args[0] % std::size(kShapeKinds)];
  shape.type = kind[0];
  shape.autoShapeType = kind[1];
  shape.left = static_cast<std::int8_t>(args[1]);
  shape.top = static_cast<std::int8_t>(args[2]);
  shape.width = args[3];
  shape.height = args[4];
  shape.negatedRotation = static_cast<std::int8_t>(args[5]);
  shape.text = u"shape";
  const ShapeRecordBytes bytes = EncodeShapeRecord(shape);
  SendData(kCopyDataRecord, bytes.data(), bytes.size());
  return true;
}

// Operations: 0 begin (rows, columns: signed bytes), 1 cell record (length in
// two bytes, little-endian, at most a compact record's; the compact record), 2 shape record, 3 status text and 4 document string
// (length, bytes, sent without a terminator of their own), 5 data of any kind
// and size (kind, length, bytes), 6 end (flags), 7 the command's state, 8 the
// next message from a stranger, 9 no automatic output on or off.
bool Sequence::Step(Input& in) {
  std::uint8_t op = 0, a = 0, b = 0;
  const std::uint8_t* bytes = nullptr;
  if (!in.Byte(op)) return false;
  switch (op % 10) {
    case 0:
      if (!in.Byte(a) || !in.Byte(b)) return false;
      Send(WM_TABLE_BEGIN, static_cast<WPARAM>(static_cast<std::int8_t>(a)), static_cast<std::int8_t>(b));
      return true;
    case 1: {
      if (!in.Byte(a) || !in.Byte(b)) return false;
      const std::size_t length = std::min<std::size_t>(a | (b << 8), gridora::fuzz::CompactCellRecordSize());
      if (!in.Bytes(length, bytes)) return false;
      const CellRecordBytes record = gridora::fuzz::CellRecordFromCompact(bytes, length);
      SendData(kCopyDataRecord, record.data(), record.size());
      return true;
    }
    case 2: return SendShape(in);
    case 3:
    case 4:
      if (!in.Byte(a) || !in.Bytes(a, bytes)) return false;
      SendData(op % 10 == 3 ? kCopyDataStatusText : kCopyDataDocumentPath, bytes, a);
      return true;
    case 5:
      if (!in.Byte(a) || !in.Byte(b) || !in.Bytes(b, bytes)) return false;
      SendData(a % 4, bytes, b);
      return true;
    case 6:
      if (!in.Byte(a)) return false;
      Send(WM_TABLE_END, 0, a);
      return true;
    case 7:
      if (!in.Byte(a)) return false;
      FuncState = a % 3;
      return true;
    case 8: fromStranger = true; return true;
    default: window.SetNoAutoOutput(!window.noAutoOutput); return true;
  }
}

std::int64_t CellsIn(const CGridora& table) {
  std::int64_t cells = 0;
  for (const CGridoraRow& row : table.rows) {
    Check(!row.cells.empty());
    cells += static_cast<std::int64_t>(row.cells.size());
  }
  return cells;
}

void Sequence::CheckState(const CGridora& commandTable) const {
  if (window.receiving) {
    Check(window.rowCount > 0 && window.cellsPerRow > 0);
    Check(window.cellCounter >= 0 && window.cellCounter < window.cellsPerRow);
    Check(static_cast<std::int64_t>(window.row.cells.size()) <= window.cellCounter);
  }
  Check(window.areaCounter >= -1);
  Check(static_cast<std::int64_t>(window.receivedTables.size()) == std::max(window.areaCounter, 0));
  std::int64_t cells = CellsIn(commandTable);
  for (const auto& table : window.receivedTables) cells += CellsIn(*table);
  Check(cells <= cellsFromExcel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    gridora::fuzz::StartMachineOnce();
    return true;
  }();
  Check(started);
  plat::cad::ClearTranscript();
  FuncState = kFuncStateCreate;
  CGridora commandTable;
  auto* window = new CSignalDlg;
  Check(window->Create(kReceiverDialogTemplate, nullptr));
  Check(window->excelApp.CreateDispatch(kExcelApplicationProgId));
  Check(window->TakeExcelProcess());
  window->currentTable = &commandTable;
  Sequence sequence{*window, window->excelProcess, plat::CurrentProcess()};
  for (Input in(data, size); sequence.Step(in);) {
    sequence.CheckState(commandTable);
  }
  // The steps the window posted itself have no handler yet: dropped.
  for (MSG msg; PeekMessage(&msg, window->GetSafeHwnd(), 0, 0, PM_REMOVE);) {
  }
  delete window;  // quits its Excel and frees the queued tables
  Check(plat::RunningExcelProcesses().empty());
  return 0;
}
