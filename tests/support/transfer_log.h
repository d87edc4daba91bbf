#pragma once
// What the test receiver window in the CAD host's process saw of a table
// transfer: every message in order, with the records decoded by the CAD
// library's reader. Shared by the receiver fixture module and the tests that
// load it.
#include <vector>

#include "common/transfer_records.h"
#include "platform/core/wintypes.h"
#include "platform/win/processes.h"

namespace gridora::testing {

struct ReceivedMessage {
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;          // not kept for WM_COPYDATA
  ULONG_PTR kind = 0;         // WM_COPYDATA: dwData
  DWORD size = 0;             // WM_COPYDATA: cbData
  plat::ProcessId from = 0;   // the sending process
  plat::ProcessId in = 0;     // the process the handler ran in
  bool operator==(const ReceivedMessage&) const = default;
};

struct TransferLog {
  std::vector<ReceivedMessage> messages;
  std::vector<CellTransferRecord> cells;    // in the order received
  std::vector<ShapeTransferRecord> shapes;  // in the order received
};

// Entry points of the fixture modules (looked up with GetProcAddress).
using CreateReceiverFn = bool (*)();
using ReceiverLogFn = const TransferLog* (*)();
using DestroyReceiverFn = void (*)();
using ConnectSenderFn = bool (*)();
using SendAreaFn = void (*)(int rows, int columns, const CellTransferRecord* cells,
                            const ShapeTransferRecord* shapes, int shapeCount);
using EndTransferFn = void (*)(LPARAM flags);
using DisconnectSenderFn = void (*)();

}  // namespace gridora::testing
