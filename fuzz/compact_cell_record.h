#pragma once
// A cell record from a short fuzz input. A whole record is 13,032 bytes, most
// of them room for long texts; a compact record fills only the regions that
// matter, in this order: every number, flag, border and address (the first 292
// bytes as they are), then the starts of the text, run list, font name,
// comment, area address and sheet name. The rest stays zero, as the add-in
// leaves it. A short input fills what it reaches.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/transfer_records.h"

namespace gridora::fuzz {

struct RecordRegion {
  std::size_t offset;
  std::size_t size;
};

inline constexpr RecordRegion kCompactRegions[] = {
    {0, cell_record::kText},         {cell_record::kText, 64},       {cell_record::kRunList, 96},
    {cell_record::kFontName, 32},    {cell_record::kComment, 16},    {cell_record::kAreaAddress, 16},
    {cell_record::kSheetName, 16},
};

inline constexpr std::size_t CompactCellRecordSize() {
  std::size_t size = 0;
  for (const RecordRegion& region : kCompactRegions) size += region.size;
  return size;
}

inline CellRecordBytes CellRecordFromCompact(const std::uint8_t* data, std::size_t size) {
  CellRecordBytes bytes{};
  for (const RecordRegion& region : kCompactRegions) {
    const std::size_t taken = std::min(size, region.size);
    std::copy_n(data, taken, bytes.begin() + static_cast<std::ptrdiff_t>(region.offset));
    data += taken;
    size -= taken;
  }
  return bytes;
}

}  // namespace gridora::fuzz
