#include <algorithm>

#include "platform/excel/workbook_model.h"

namespace plat::xl {

void MergeIndex::Build(std::span<const CellRange> merges) {
  entries_.clear();
  entries_.reserve(merges.size());
  for (std::size_t i = 0; i < merges.size(); ++i)
    entries_.push_back({merges[i].first.row, merges[i].last.row, 0, static_cast<std::uint32_t>(i)});
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.firstRow < b.firstRow; });
  std::uint32_t reach = 0;
  for (Entry& entry : entries_) entry.reach = reach = std::max(reach, entry.lastRow);
  built_ = merges.size() + 1;
}

// Entries starting at or above the row, walked back while an earlier one may
// still reach down to it; of those holding the cell, the first in file order.
const CellRange* MergeIndex::Find(std::span<const CellRange> merges, CellRef cell) const {
  if (built_ != merges.size() + 1) {
    const auto found = std::find_if(merges.begin(), merges.end(), [&](const CellRange& m) { return m.Contains(cell); });
    return found == merges.end() ? nullptr : &*found;
  }
  auto at = std::upper_bound(entries_.begin(), entries_.end(), cell.row,
                             [](std::uint32_t row, const Entry& entry) { return row < entry.firstRow; });
  const CellRange* best = nullptr;
  while (at != entries_.begin()) {
    --at;
    if (at->reach < cell.row) break;
    const CellRange& merge = merges[at->index];
    if (merge.Contains(cell) && (!best || &merge < best)) best = &merge;
  }
  return best;
}

}  // namespace plat::xl
