// fuzz-links: qnlGridora_static
// The CAD library's reading of transfer records: any bytes of any size, as a
// WM_COPYDATA from another process may deliver them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/transfer_records.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"

namespace {

using gridora::fuzz::Check;

void CheckCell(const CellTransferRecord& cell) {
  Check(cell.address.size() < cell_record::kAddressWidth);
  Check(cell.mergeAddress.size() < cell_record::kMergeAddressWidth);
  Check(cell.text.size() < cell_record::kTextUnits);
  Check(cell.auxText2.size() < cell_record::kAuxText2Width);
  Check(cell.comment.size() < cell_record::kCommentWidth);
  Check(cell.runList.size() < cell_record::kRunListWidth);
  Check(cell.fontName.size() < cell_record::kFontNameWidth);
  Check(cell.areaAddress.size() < cell_record::kAreaAddressWidth);
  Check(cell.sheetName.size() < cell_record::kSheetNameWidth);
  // What was read can be sent on again unchanged in size.
  Check(EncodeCellRecord(cell).size() == cell_record::kSize);
}

void CheckShape(const ShapeTransferRecord& shape) {
  Check(shape.imagePath.size() < shape_record::kImagePathWidth);
  Check(shape.fontName.size() < shape_record::kFontNameWidth);
  Check(shape.text.size() < shape_record::kTextUnits);
  Check(EncodeShapeRecord(shape).size() == shape_record::kSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridora::fuzz::StartMachineOnce();
  const auto cell = DecodeCellRecord(data, size);
  const auto shape = DecodeShapeRecord(data, size);
  switch (RecordKindOfSize(size)) {
    case TransferRecordKind::kCell: Check(cell.has_value() && !shape.has_value()); CheckCell(*cell); break;
    case TransferRecordKind::kShape: Check(shape.has_value() && !cell.has_value()); CheckShape(*shape); break;
    case TransferRecordKind::kNone: Check(!cell.has_value() && !shape.has_value()); break;
  }
  return 0;
}
