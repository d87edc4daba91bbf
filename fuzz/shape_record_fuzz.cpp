// fuzz-links: qnlGridora_static
// Arbitrary shape records through the receiver's reading into shapes and text
// cells and on into the table cell: nothing may crash, hang, or write an
// element whose geometry is not finite. Inputs shorter than a record are
// padded with zeros, as the add-in clears a record before filling it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/transfer_records.h"
#include "cad/excel/shape_record_reader.h"
#include "cad/model/table/gridora.h"
#include "fuzz/fuzz_support.h"
#include "platform/cad/cells.h"
#include "platform/cad/element_descr.h"

using gridora::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  static CGridora* table = [] {
    auto* made = new CGridora;
    SetCurrentSetup(&made->setup);
    return made;
  }();
  ShapeRecordBytes bytes{};
  std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
  const auto record = DecodeShapeRecord(bytes.data(), bytes.size());
  Check(record.has_value());
  table->shapeTexts.clear();
  // Odd sizes play a newer Excel, so both block arrow rules are reached.
  auto shape = ReadShapeRecord(*record, *table, (size & 1) ? 14 : 9);
  Check(table->shapeTexts.size() <= 1);
  if (!shape) return 0;
  MSElement header;
  Check(mdlCell_create(&header, u"Cell_Gridora", nullptr, FALSE) == SUCCESS);
  MSElementDescr* cell = nullptr;
  Check(mdlElmdscr_new(&cell, nullptr, &header) == SUCCESS);
  const int result = shape->OutputToDgn(cell);
  Check(result == 0 || result == 1);
  gridora::fuzz::CheckWritten(*cell);
  mdlElmdscr_freeAll(&cell);
  return 0;
}
