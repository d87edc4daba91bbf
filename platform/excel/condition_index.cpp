#include "platform/excel/condition_index.h"

#include <algorithm>

namespace plat::xl {
namespace {

// Blocks of cells: a sheet may hold thousands of small rules side by side in
// a few rows as well as one above the other.
constexpr std::uint32_t kRowsPerBlock = 64;
constexpr std::uint32_t kColumnsPerBlock = 16;
constexpr std::uint32_t kColumnBlocks = (kMaxColumns + kColumnsPerBlock - 1) / kColumnsPerBlock;
// An area over more blocks is kept apart and looked at for every query.
constexpr std::uint64_t kMaxBlocks = 256;

std::uint32_t RowBlockOf(std::uint32_t row) { return (row - 1) / kRowsPerBlock; }
std::uint32_t ColumnBlockOf(std::uint32_t column) { return (column - 1) / kColumnsPerBlock; }

bool Wide(const CellRange& area) {
  const std::uint64_t rows = RowBlockOf(area.last.row) - RowBlockOf(area.first.row) + 1;
  const std::uint64_t columns = ColumnBlockOf(area.last.column) - ColumnBlockOf(area.first.column) + 1;
  return rows * columns > kMaxBlocks;
}

// Calls `visit` with the key of every block the area covers.
template <class Visit>
void ForEachBlock(const CellRange& area, Visit visit) {
  for (std::uint32_t row = RowBlockOf(area.first.row); row <= RowBlockOf(area.last.row); ++row)
    for (std::uint32_t column = ColumnBlockOf(area.first.column); column <= ColumnBlockOf(area.last.column);
         ++column)
      visit(row * kColumnBlocks + column);
}

}  // namespace

ConditionIndex::ConditionIndex(const std::vector<ConditionalFormat>& formats) {
  for (std::uint32_t f = 0; f < formats.size(); ++f)
    for (const CellRange& area : formats[f].ranges) {
      if (Wide(area)) wide_.push_back(f);
      else ForEachBlock(area, [&](std::uint32_t key) { buckets_[key].push_back(f); });
    }
}

std::vector<std::uint32_t> ConditionIndex::Meeting(const std::vector<ConditionalFormat>& formats,
                                                   const CellRange& area) const {
  std::vector<std::uint32_t> candidates;
  if (Wide(area)) {
    for (std::uint32_t f = 0; f < formats.size(); ++f) candidates.push_back(f);
  } else {
    candidates = wide_;
    ForEachBlock(area, [&](std::uint32_t key) {
      if (const auto found = buckets_.find(key); found != buckets_.end())
        candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    });
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  std::erase_if(candidates, [&](std::uint32_t f) {
    return std::none_of(formats[f].ranges.begin(), formats[f].ranges.end(),
                        [&](const CellRange& each) { return AreasMeet(each, area); });
  });
  return candidates;
}

}  // namespace plat::xl
