#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/excel/workbook_model.h"

namespace {

using plat::xl::CellRange;
using plat::xl::CellRef;
using plat::xl::MergeIndex;

const CellRange* Walked(const std::vector<CellRange>& merges, CellRef cell) {
  const auto found = std::find_if(merges.begin(), merges.end(), [&](const CellRange& m) { return m.Contains(cell); });
  return found == merges.end() ? nullptr : &*found;
}

// Every cell of a small grid finds what walking the areas in order finds:
// the first holding area, also where areas overlap, start on one row, or a
// tall one starts above many short ones.
TEST(MergeIndexTest, FindsTheFirstAreaInFileOrderHoldingEachCell) {
  const std::vector<std::vector<CellRange>> layouts = {
      {},
      {{{1, 1}, {1, 4}}, {{3, 1}, {3, 4}}, {{5, 2}, {6, 3}}},
      {{{2, 2}, {20, 2}}, {{3, 1}, {3, 4}}, {{4, 3}, {5, 4}}, {{18, 1}, {19, 3}}},
      {{{6, 1}, {8, 3}}, {{1, 1}, {10, 2}}, {{6, 2}, {6, 2}}, {{7, 3}, {9, 5}}},  // overlapping, out of order
  };
  for (std::size_t n = 0; n < layouts.size(); ++n) {
    const std::vector<CellRange>& merges = layouts[n];
    MergeIndex index;
    index.Build(merges);
    for (std::uint32_t row = 1; row <= 22; ++row)
      for (std::uint32_t column = 1; column <= 6; ++column)
        EXPECT_EQ(index.Find(merges, {row, column}), Walked(merges, {row, column}))
            << "layout " << n << " at " << row << "," << column;
  }
}

TEST(MergeIndexTest, AreasItWasNotBuiltForAreWalked) {
  std::vector<CellRange> merges = {{{1, 1}, {1, 2}}};
  MergeIndex index;
  EXPECT_EQ(index.Find(merges, {1, 2}), &merges[0]);  // never built
  index.Build(merges);
  merges.push_back({{4, 1}, {5, 1}});
  EXPECT_EQ(index.Find(merges, {5, 1}), &merges[1]);
}

}  // namespace
