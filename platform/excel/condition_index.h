#pragma once
// Finds the conditional formats of a sheet whose areas meet a range without
// looking at every format: a sheet may hold thousands of small rules, and the
// add-in asks for the conditions of every cell it imports. Private to the
// platform.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

class PLATFORM_API ConditionIndex {
 public:
  explicit ConditionIndex(const std::vector<ConditionalFormat>& formats);

  // The indexes (into `formats`, the list the index was built from) of the
  // formats with an area meeting `area`, ascending.
  std::vector<std::uint32_t> Meeting(const std::vector<ConditionalFormat>& formats, const CellRange& area) const;

 private:
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> buckets_;  // by block of rows and columns
  std::vector<std::uint32_t> wide_;  // formats with an area over many row blocks
};

// Whether two areas share a cell.
inline bool AreasMeet(const CellRange& a, const CellRange& b) {
  return a.first.row <= b.last.row && b.first.row <= a.last.row && a.first.column <= b.last.column &&
         b.first.column <= a.last.column;
}

}  // namespace plat::xl
