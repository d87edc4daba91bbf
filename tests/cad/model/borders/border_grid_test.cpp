#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "cad/model/borders/border_grid.h"
#include "tests/cad/model/layout/layout_table.h"

namespace {

using gridora::borders::BorderCell;
using gridora::borders::BorderGrid;
using gridora::testing::ExcelBorder;
using gridora::testing::FillGrid;
using gridora::testing::TableTest;

class BorderGridTest : public TableTest {};

void ExpectSameCell(const BorderCell& got, const BorderCell& want, std::size_t r, std::size_t c) {
  SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
  EXPECT_TRUE(got.GetBorders() == want.GetBorders());
  // To the bit: the lines take these values as they are.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.left), std::bit_cast<std::uint64_t>(want.left));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.top), std::bit_cast<std::uint64_t>(want.top));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.width), std::bit_cast<std::uint64_t>(want.width));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.height), std::bit_cast<std::uint64_t>(want.height));
  EXPECT_EQ(got.hasAddress, want.hasAddress);
}

// Shared geometry and looks where the cells agree, their own where one
// differs: every cell reads back as it was, and the sentinels as the rows'
// own sentinels.
TEST_F(BorderGridTest, CellsAndSentinelsReadBackAsTheTableGivesThem) {
  FillGrid(table, 5, 4, 10.0, 5.0);
  for (auto& row : table.rows)
    for (CGrdCell& cell : row.cells) cell.EditLook().Borders()[kBorderTop] = ExcelBorder(xlContinuous);
  table.rows[1].cells[2].SetWidth(25.0);  // a wider cell
  table.rows[2].cells[0].SetHeight(7.5);  // a taller first cell
  table.rows[3].cells[0].SetLeft(-0.0);   // equal to the column's 0.0, yet not the same bits
  table.rows[3].cells[1].EditLook().Borders()[kBorderRight] = ExcelBorder(xlDouble, xlThick, 0xFF);
  table.rows[3].cells[1].EditLook().Borders().drawBottomEdge = 1;
  table.rows[3].cells[2].SetAddress("not an address");
  table.rows[4].cells.resize(2);  // a short last row
  // A long first row.
  table.rows[0].cells.emplace_back(table.rows[0].cells.back()).SetLeft(40.0);

  BorderGrid grid;
  for (const CGridoraRow& row : table.rows) grid.AddRow(row.cells);
  ASSERT_EQ(grid.RowCount(), table.rows.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    ASSERT_EQ(grid.CellCount(r), table.rows[r].cells.size());
    for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c)
      ExpectSameCell(grid.At(r, c), BorderCell::Of(table.rows[r].cells[c]), r, c);
  }

  grid.AddSentinels();
  CGrdLineArray lines;
  ASSERT_EQ(table.ParseBorders(lines, nullptr), 1);  // leaves its sentinels in the rows
  ASSERT_EQ(grid.RowCount(), table.rows.size());
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    ASSERT_EQ(grid.CellCount(r), table.rows[r].cells.size());
    for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c)
      ExpectSameCell(grid.At(r, c), BorderCell::Of(table.rows[r].cells[c]), r, c);
  }
}

TEST_F(BorderGridTest, WithoutRowsOrFirstCellsNothingIsParsed) {
  const auto none = [](std::size_t) { ADD_FAILURE() << "no lines to start"; };
  const auto take = [](const CGrdLine&) { ADD_FAILURE() << "no line to take"; };
  EXPECT_EQ(table.ParseBorders(BorderGrid(), nullptr, none, take), 0);
  FillGrid(table, 2, 2);
  table.rows[0].cells.clear();
  BorderGrid grid;
  for (const CGridoraRow& row : table.rows) grid.AddRow(row.cells);
  EXPECT_EQ(table.ParseBorders(std::move(grid), nullptr, none, take), 0);
}

}  // namespace
