#pragma once
// The CAD library's receiver window: the hidden dialog that the add-in finds
// by its caption and sends the table transfer to. It builds CGridora tables
// from the cell and shape records, queues the tables of further areas of a
// create command, and at the end of a transfer posts itself the output step
// (WM_OUTPUT_TO_DGN) or the host-restore step (WM_RESTORE_HOST). It also
// holds the Excel Application of the connection, and takes transfer messages
// only from that Excel's process, which it learns once when the connection is
// made (a handler must not call out to Excel while the sender waits for it).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/table/gridora.h"
#include "cad/model/table/gridora_row.h"
#include "cad/model/table/xls_link_info.h"
#include "common/transfer_records.h"
#include "platform/com/dispatch_driver.h"
#include "platform/dialogs/dialog.h"

struct CellTransferRecord;

// Template of the receiver window: no controls, hidden, found by its caption.
inline constexpr const char* kReceiverDialogTemplate = "IDD_791C39EC_151E_4204_92CE_2D6982A88692";
// Excel's major version until the connection's Excel is known.
inline constexpr std::int32_t kUnknownExcelMajorVersion = 9;

class CSignalDlg : public CDialog {
 public:
  CSignalDlg();
  ~CSignalDlg() override;

  BOOL OnInitDialog() override;

  // Learns the process of the Excel in excelApp from its Hwnd, once: the
  // connection code calls it whenever excelApp is made or attached to another
  // Excel. From then on transfer messages count only from that process. False,
  // and no process, when excelApp holds no Excel or it does not answer.
  bool TakeExcelProcess();

  // Creates excelApp's Excel when it holds none (the creation error into
  // `error`) and learns its version and process. Non-zero when attached.
  BOOL StartExcel(COleException* error);
  // Turns every installed Excel add-in off and on again, so that add-ins
  // loaded before ours see the session; stops quietly at the first error.
  void ReinstallExcelAddIns();

  // With true, the end of a transfer never posts the output step.
  void SetNoAutoOutput(bool flag) { noAutoOutput = flag; }
  // The last accepted end said the add-in is leaving.
  bool IsAddinLeaving() const;

  LRESULT OnBeginTable(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndTable(WPARAM wParam, LPARAM lParam);
  // WM_COPYDATA: wParam the sender's window (not used), lParam the data.
  LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
  // The end of a transfer (output_to_dgn.cpp): the received table into the
  // drawing, 0; 1 after a reported error, with nothing released.
  LRESULT OnOutputToDgn(WPARAM wParam, LPARAM lParam);
  // The add-in leaves without a table: the session ends. 0.
  LRESULT OnRestoreHost(WPARAM wParam, LPARAM lParam);
  // The document-store string of Excel's active workbook (projectwise_workbook.cpp):
  // the component's bstrActiveWorkbookPath while its add-in is connected,
  // else pwDocumentPath; "" without the component or after a failure.
  std::string GetWorkbookPathOnProjectWise() const;

  // Fills a cell from a cell record, field by field. `previous` (may be
  // null) is the cell before it in its row, which it mostly looks like.
  void ReadCellRecord(CGrdCell& cell, const CellTransferRecord& record,
                      const CGrdCell* previous = nullptr);

  // The flags of the last accepted WM_TABLE_END; 0 again at a begin.
  BYTE endFlags = 0;
  // The table records go into; not owned.
  CGridora* currentTable = nullptr;
  // Tables of the second and later areas of a create transfer, in order.
  std::vector<std::unique_ptr<CGridora>> receivedTables;
  // Tables of receivedTables that the create command has placed.
  std::vector<std::unique_ptr<CGridora>> placedTables;
  xlslinkinfo pendingLink;
  // The document-store string received before the current transfer; dropped
  // once that transfer's end is handled.
  std::string pwDocumentPath;
  COleDispatchDriver excelApp;
  // The process of the Excel in excelApp (TakeExcelProcess); 0 for none.
  DWORD excelProcess = 0;
  std::int32_t excelMajorVersion = kUnknownExcelMajorVersion;
  CGridoraRow row;
  // The cell record being read: one for all, so that its texts keep their storage.
  CellTransferRecord received;
  std::int32_t rowCount = 0;
  std::int32_t cellsPerRow = 0;
  std::int32_t cellCounter = 0;
  // Cell records the open area may still bring (rows x cells per row); the
  // sender's further records are ignored.
  std::int64_t cellsLeftInArea = 0;
  bool receiving = false;
  bool noAutoOutput = false;
  // Areas begun in a create command; -1 in a new window.
  std::int32_t areaCounter = -1;

 protected:
  std::span<const MessageMapEntry> GetMessageMap() const override;
  void OnDestroy() override;

 private:
  // Whether the message being handled comes from the connection's Excel.
  bool FromConnectedExcel() const;
  // Closes the open area: its partly filled row is dropped.
  void CloseArea();
  void TakeCellRecord(const void* data, std::size_t size);
  void TakeShapeRecord(const void* data, std::size_t size);
  void TakeText(ULONG_PTR kind, const void* data, std::size_t size);
  void CompleteRow(const CellTransferRecord& record);
};

// Whether a cell record makes a cell: it has an address, and its positions,
// sizes and font size are finite and within what a sheet can hold. Any other
// record is dropped but still counts towards its row.
bool RecordMakesCell(const CellTransferRecord& record);

// The receiver window of the open Excel connection; null when there is none.
extern CSignalDlg* ReceiverWindow;
// The table of the create and edit commands; the first area of their
// transfer is received into it.
extern CGridora CommandTable;
