#include "platform/excel/condition_index.h"

#include <algorithm>

namespace plat::xl {
namespace {

constexpr std::uint32_t kRowsPerBlock = 64;
// An area over more blocks is kept apart and looked at for every query.
constexpr std::uint32_t kMaxBlocks = 64;

std::uint32_t BlockOf(std::uint32_t row) { return (row - 1) / kRowsPerBlock; }

bool Wide(const CellRange& area) { return BlockOf(area.last.row) - BlockOf(area.first.row) >= kMaxBlocks; }

}  // namespace

ConditionIndex::ConditionIndex(const std::vector<ConditionalFormat>& formats) {
  for (std::uint32_t f = 0; f < formats.size(); ++f)
    for (const CellRange& area : formats[f].ranges) {
      if (Wide(area)) {
        wide_.push_back(f);
        continue;
      }
      for (std::uint32_t block = BlockOf(area.first.row); block <= BlockOf(area.last.row); ++block)
        buckets_[block].push_back(f);
    }
}

std::vector<std::uint32_t> ConditionIndex::Meeting(const std::vector<ConditionalFormat>& formats,
                                                   const CellRange& area) const {
  std::vector<std::uint32_t> candidates;
  if (Wide(area)) {
    for (std::uint32_t f = 0; f < formats.size(); ++f) candidates.push_back(f);
  } else {
    candidates = wide_;
    for (std::uint32_t block = BlockOf(area.first.row); block <= BlockOf(area.last.row); ++block)
      if (const auto found = buckets_.find(block); found != buckets_.end())
        candidates.insert(candidates.end(), found->second.begin(), found->second.end());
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
