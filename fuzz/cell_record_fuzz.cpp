// fuzz-links: qnlGridora_static
// Cell records as the add-in sends them, read with the receiver's
// ReadCellRecord into the rows of a table, then laid out and written into a
// table cell by the writer: nothing may crash or hang, and every element
// written has finite geometry. Input: byte 0 the cells per row (1 to 8),
// byte 1 the table's ImportObj bits, then compact records one after another
// (compact_cell_record.h); a last row may be short.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "cad/excel/table_receiver.h"
#include "cad/output/writer_state.h"
#include "cad/output/zq_uti_mstation.h"
#include "fuzz/compact_cell_record.h"
#include "fuzz/fuzz_support.h"
#include "platform/cad/cells.h"
#include "platform/cad/transcript.h"

namespace {

using gridora::fuzz::Check;

constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kMaxCellsPerRow = 8;

void ReadRows(CSignalDlg& receiver, CGridora& table, const std::uint8_t* data, std::size_t size,
              std::size_t cellsPerRow) {
  constexpr std::size_t kRecordBytes = gridora::fuzz::CompactCellRecordSize();
  CGridoraRow row;
  std::size_t counted = 0;
  for (std::size_t at = 0; at < size; at += kRecordBytes) {
    const CellRecordBytes bytes = gridora::fuzz::CellRecordFromCompact(data + at, std::min(kRecordBytes, size - at));
    const auto record = DecodeCellRecord(bytes.data(), bytes.size());
    Check(record.has_value());
    // As the receiver does: a record that makes no cell still counts.
    if (RecordMakesCell(*record)) {
      CGrdCell cell;
      receiver.ReadCellRecord(cell, *record);
      row.cells.push_back(std::move(cell));
    }
    if (++counted == cellsPerRow) {
      if (!row.cells.empty()) table.rows.push_back(std::move(row));
      row.cells.clear();
      counted = 0;
    }
  }
  if (!row.cells.empty()) table.rows.push_back(std::move(row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The window is not needed: ReadCellRecord reads into the receiver's table.
  static CSignalDlg* receiver = [] {
    gridora::fuzz::StartMachineOnce();
    return new CSignalDlg;
  }();
  if (size < kHeaderBytes) return 0;
  plat::cad::ClearTranscript();
  CGridora table;
  table.setup.importObj = data[1];
  receiver->currentTable = &table;
  ReadRows(*receiver, table, data + kHeaderBytes, size - kHeaderBytes, data[0] % kMaxCellsPerRow + 1);
  receiver->currentTable = nullptr;

  MSElement header;
  Check(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE) == SUCCESS);
  MSElementDescr* cell = nullptr;
  Check(mdlElmdscr_new(&cell, nullptr, &header) == SUCCESS);
  // Written without an origin, the cell waits for its placement. The write
  // uses the table's rows up.
  const bool hasRows = !table.rows.empty();
  const int result = CZQUtiMStation::OutputTableToDgn(table, MSElementDescrPtr(cell), nullptr);
  Check(result == (hasRows ? 1 : 0));
  Check(PlacementDescriptor != nullptr);
  gridora::fuzz::CheckWritten(*PlacementDescriptor);
  PlacementDescriptor.reset();
  return 0;
}
