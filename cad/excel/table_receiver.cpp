#include "cad/excel/table_receiver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "common/transfer_protocol.h"
#include "common/transfer_records.h"
#include "cad/app/crash_handler.h"
#include "cad/excel/shape_record_reader.h"
#include "cad/model/options/func_state.h"
#include "cad/model/options/options_registry.h"
#include "platform/cad/output.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"


namespace {

constexpr char kReceiverCaption[] = "2815DA81-AD05-4739-A2AA-3929B1E3CF56";
static_assert(std::string_view(kReceiverCaption) == kReceiverWindowCaption);
// The flags of WM_TABLE_END are its lParam's low byte.
constexpr LPARAM kEndFlagsMask = 0xFF;
// A row's cells are reserved up front, so a row never grows by copies; a very
// wide area reserves this many. One cell more is room for the sentinel that
// the border parse appends to every row: without it each row of large cells
// would be copied once more while the drawing is made.
constexpr std::int32_t kMostCellsReserved = 1024;
constexpr std::size_t kSentinelCells = 1;
// Shown when a WM_TABLE_BEGIN gives an area without cells.
constexpr char kIgnoredAreaFormat[] = "The table area of %lld rows and %lld columns is ignored.";

// A row or column count of WM_TABLE_BEGIN: the sender's int, or nothing when
// it is not positive (or not an int at all).
std::optional<std::int32_t> AreaCount(std::int64_t param) {
  if (param < 1 || param > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(param);
}

std::size_t RowCapacity(std::int32_t cellsPerRow) {
  return static_cast<std::size_t>(std::min(cellsPerRow, kMostCellsReserved)) + kSentinelCells;
}

void ReportIgnoredArea(std::int64_t rows, std::int64_t columns) {
  char text[128];
  std::snprintf(text, sizeof text, kIgnoredAreaFormat, static_cast<long long>(rows),
                static_cast<long long>(columns));
  mdlOutput_messageCenter(OutputMessagePriority_Warning, text, "", false);
}

// The window's template, carried by the library as a resource would be.
const bool kTemplateRegistered = [] {
  plat::RegisterDialogTemplate({kReceiverDialogTemplate, kReceiverCaption, false});
  return true;
}();

const MessageMapEntry kMessageMap[] = {
    OnMessage(WM_COPYDATA, &CSignalDlg::OnCopyData),
    OnMessage(WM_TABLE_BEGIN, &CSignalDlg::OnBeginTable),
    OnMessage(WM_TABLE_END, &CSignalDlg::OnEndTable),
    OnMessage(WM_OUTPUT_TO_DGN, &CSignalDlg::OnOutputToDgn),
    OnMessage(WM_RESTORE_HOST, &CSignalDlg::OnRestoreHost),
};

}  // namespace

CSignalDlg::CSignalDlg() : CDialog(kReceiverDialogTemplate, nullptr) {}

CSignalDlg::~CSignalDlg() = default;

BOOL CSignalDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InstallSeTranslator();
  return TRUE;
}

bool CSignalDlg::IsAddinLeaving() const { return (endFlags & kTableEndDisconnecting) != 0; }

std::span<const MessageMapEntry> CSignalDlg::GetMessageMap() const { return kMessageMap; }

bool CSignalDlg::TakeExcelProcess() {
  excelProcess = 0;
  if (!excelApp.m_lpDispatch) return false;
  LONG hwnd = 0;
  try {
    excelApp.GetProperty(excel_dispid::kHwnd, VT_I4, &hwnd);
  } catch (const COleException&) {
    return false;  // an Excel that no longer answers sends nothing we take
  } catch (const COleDispatchException&) {
    return false;
  }
  DWORD process = 0;
  if (!GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<std::intptr_t>(hwnd)), &process))
    return false;
  excelProcess = process;
  return true;
}

bool CSignalDlg::FromConnectedExcel() const {
  return excelApp.m_lpDispatch && excelProcess != 0 && plat::MessageSenderProcess() == excelProcess;
}

void CSignalDlg::CloseArea() {
  receiving = false;
  cellCounter = 0;
  cellsLeftInArea = 0;
  row.cells.clear();
}

LRESULT CSignalDlg::OnBeginTable(WPARAM wParam, LPARAM lParam) {
  if (!FromConnectedExcel()) return 0;
  CloseArea();
  const auto rows = AreaCount(static_cast<std::int64_t>(wParam));
  const auto columns = AreaCount(static_cast<std::int64_t>(lParam));
  if (!rows || !columns) {
    ReportIgnoredArea(static_cast<std::int64_t>(wParam), static_cast<std::int64_t>(lParam));
    return 0;
  }
  rowCount = *rows;
  cellsPerRow = *columns;
  cellsLeftInArea = std::int64_t{*rows} * *columns;
  row.cells.reserve(RowCapacity(cellsPerRow));
  receiving = true;
  endFlags = 0;
  if (FuncState == kFuncStateCreate && ++areaCounter > 0) {
    receivedTables.push_back(std::make_unique<CGridora>());
    currentTable = receivedTables.back().get();
  }
  if (currentTable) currentTable->workbookPath = pendingLink.workbookPath;
  LoadOptions();
  return 0;
}

LRESULT CSignalDlg::OnEndTable(WPARAM wParam, LPARAM lParam) {
  if (!FromConnectedExcel()) return 0;
  CloseArea();
  if (endFlags != 0 || !currentTable) return 0;
  endFlags = static_cast<BYTE>(lParam & kEndFlagsMask);
  if (endFlags & kTableEndDisconnecting) {
    PostMessage(WM_RESTORE_HOST, wParam, lParam);
  } else if (!noAutoOutput && (endFlags & kTableEndFinished)) {
    PostMessage(WM_OUTPUT_TO_DGN, wParam, lParam);
    return 0;  // the output step uses the transfer's document-store string
  }
  // A document-store string belongs to the transfer it came before.
  pwDocumentPath.clear();
  return 0;
}

LRESULT CSignalDlg::OnCopyData(WPARAM, LPARAM lParam) {
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (copy && copy->lpData && copy->cbData > 0 && FromConnectedExcel()) {
    if (receiving && currentTable) {
      if (copy->dwData == kCopyDataRecord) {
        TakeCellRecord(copy->lpData, copy->cbData);
        TakeShapeRecord(copy->lpData, copy->cbData);
      }
    } else {
      TakeText(copy->dwData, copy->lpData, copy->cbData);
    }
  }
  return Default();
}

void CSignalDlg::TakeCellRecord(const void* data, std::size_t size) {
  if (cellsLeftInArea <= 0 || !DecodeCellRecord(data, size, received)) return;
  --cellsLeftInArea;
  // Read straight into the row, where the cell before it is at hand.
  if (RecordMakesCell(received)) {
    CGrdCell& cell = row.cells.emplace_back();
    const std::size_t count = row.cells.size();
    ReadCellRecord(cell, received, count > 1 ? &row.cells[count - 2] : nullptr);
  }
  if (++cellCounter >= cellsPerRow) CompleteRow(received);
}

void CSignalDlg::CompleteRow(const CellTransferRecord& record) {
  if (!row.cells.empty()) {
    currentTable->rows.push_back(std::move(row));
    currentTable->rangeAddress = record.areaAddress;
    currentTable->sheetName = record.sheetName;
    row.cells = {};
    row.cells.reserve(RowCapacity(cellsPerRow));
  }
  cellCounter = 0;
}

void CSignalDlg::TakeShapeRecord(const void* data, std::size_t size) {
  const auto record = DecodeShapeRecord(data, size);
  if (!record) return;
  if (auto shape = ReadShapeRecord(*record, *currentTable, excelMajorVersion)) currentTable->AddShape(std::move(shape));
}

void CSignalDlg::TakeText(ULONG_PTR kind, const void* data, std::size_t size) {
  // The text ends at its terminator or at the end of the data, whichever is first.
  const auto* bytes = static_cast<const char*>(data);
  const std::string text(bytes, strnlen(bytes, size));
  if (kind == kCopyDataDocumentPath) {
    pwDocumentPath = text;
  } else if (kind == kCopyDataStatusText) {
    mdlOutput_printf(MSG_MESSAGE, "%s", text.c_str());
  }
}

void CSignalDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (excelApp.m_lpDispatch) {
    try {
      excelApp.SetProperty(excel_dispid::kDisplayAlerts, plat::MakeVariantBool(true));
      excelApp.InvokeHelper(excel_dispid::kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr);
    } catch (const COleException&) {
      // An Excel that is already gone needs no quitting.
    } catch (const COleDispatchException&) {
    }
    excelApp.ReleaseDispatch();
  }
  excelProcess = 0;
  receivedTables.clear();
  placedTables.clear();
}
