#include <gtest/gtest.h>

#include <vector>

#include "tests/cad/model/layout/layout_table.h"

namespace {

using gridora::testing::Cell;
using gridora::testing::FillGrid;
using gridora::testing::TableTest;

class SplitTableTest : public TableTest {
 protected:
  // Rows of two cells 10 wide with the given heights, stacked from top 0.
  void FillRows(const std::vector<double>& heights) {
    FillGrid(table, static_cast<int>(heights.size()), 2);
    double top = 0.0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
      for (CGrdCell& cell : table.rows[i].cells) {
        cell.SetTop(top);
        cell.SetHeight(heights[i]);
      }
      top += heights[i];
    }
  }
  // Corners in master units; with scale factor 2 the pieces are half as far
  // apart and half as high in table units.
  void Corners(double x1, double y1, double x2, double y2) {
    Options().splitRowsToColumns = 1;
    Options().cellScaleOpt = 1;
    Options().cellDrawingUnits = 2.0;
    Options().firstSplitCorner = {x1, y1, 0};
    Options().secondSplitCorner = {x2, y2, 0};
  }
  void ExpectRow(int row, double left, double top, bool closed) {
    for (int c = 0; c < 2; ++c) {
      const CGrdCell& cell = Cell(table, row, c);
      EXPECT_DOUBLE_EQ(cell.GetLeft(), left + 10.0 * c) << "row " << row;
      EXPECT_NEAR(cell.GetTop(), top, 1e-9) << "row " << row;
      EXPECT_EQ(cell.GetBorders().drawBottomEdge, closed ? 1 : 0) << "row " << row;
    }
  }
};

TEST_F(SplitTableTest, RowsCrossingThePieceHeightStartTheNextPiece) {
  FillRows({10, 10, 10, 10, 10});
  Corners(0, 0, 200, 50);  // step 100, piece height 25
  table.SplitTable();
  ExpectRow(0, 0, 0, false);
  ExpectRow(1, 0, 10, true);
  ExpectRow(2, 100, 0, false);  // 20..30 crosses 25
  ExpectRow(3, 100, 10, true);
  ExpectRow(4, 200, 0, false);
}

TEST_F(SplitTableTest, CornersOrderDoesNotMatter) {
  FillRows({10, 10, 10});
  Corners(200, 50, 0, 0);
  table.SplitTable();
  ExpectRow(1, 0, 10, true);
  ExpectRow(2, 100, 0, false);
}

struct NoSplitCase {
  const char* name;
  int split;
  DPoint3d first, second;
};

const NoSplitCase kNoSplitCases[] = {
    {"option off", 0, {0, 0, 0}, {200, 50, 0}},
    {"equal x", 1, {5, 0, 0}, {5, 50, 0}},
    {"equal y", 1, {0, 7, 0}, {200, 7, 0}},
    {"x within the tolerance", 1, {5, 0, 0}, {5.0000005, 50, 0}},
    {"table shorter than a piece", 1, {0, 0, 0}, {200, 1000, 0}},
};

TEST_F(SplitTableTest, NothingMovesWithoutTwoDistinctCornersOrRoomToSplit) {
  for (const NoSplitCase& c : kNoSplitCases) {
    SCOPED_TRACE(c.name);
    FillRows({10, 10, 10});
    Corners(c.first.x, c.first.y, c.second.x, c.second.y);
    Options().splitRowsToColumns = c.split;
    table.SplitTable();
    for (int r = 0; r < 3; ++r) ExpectRow(r, 0, 10.0 * r, false);
  }
}

TEST_F(SplitTableTest, NoCurrentSetupNoSplit) {
  FillRows({10, 10, 10});
  Corners(0, 0, 200, 50);
  SetCurrentSetup(nullptr);
  table.SplitTable();
  ExpectRow(2, 0, 20, false);
}

// A first row taller than a piece stays in the first piece; a later row
// taller than a piece gets a piece of its own.
TEST_F(SplitTableTest, RowsTallerThanAPiece) {
  FillRows({60, 10, 10, 70, 10});
  Corners(0, 0, 200, 50);
  table.SplitTable();
  ExpectRow(0, 0, 0, true);
  ExpectRow(1, 100, 0, false);
  ExpectRow(2, 100, 10, true);
  ExpectRow(3, 200, 0, true);
  ExpectRow(4, 300, 0, false);
}

// Corners a hair apart give a piece height far below any row: every row
// gets the next piece, and no piece index leaves the range of the rows.
TEST_F(SplitTableTest, AlmostEqualCornersStayInRange) {
  FillRows(std::vector<double>(6, 1.0e6));
  Corners(0, 0, 200, 2.5e-6);
  table.SplitTable();
  for (int r = 0; r < 6; ++r) ExpectRow(r, 100.0 * r, 0, r < 5);
}

}  // namespace
