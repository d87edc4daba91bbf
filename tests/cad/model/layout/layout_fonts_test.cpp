#include <gtest/gtest.h>

#include <string>

#include "cad/app/trace.h"
#include "tests/cad/model/layout/layout_table.h"

namespace {

using gridora::testing::Cell;
using gridora::testing::FillGrid;
using gridora::testing::TableTest;

constexpr double kRatio = 0.69;  // font height ratio of a fresh setup

class FontHeightsTest : public TableTest {
 protected:
  // Two rows of three cells 10 wide and 5 high; font sizes 10, 12, 8 in the
  // first row and 12, 10, 8 in the second, every font width 6.
  void FillFonts() {
    FillGrid(table, 2, 3, 10.0, 5.0);
    const double sizes[2][3] = {{10, 12, 8}, {12, 10, 8}};
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        Cell(table, r, c).EditLook().Font().size = sizes[r][c];
        Cell(table, r, c).EditLook().Font().width = 6.0;
      }
    }
  }
};

TEST_F(FontHeightsTest, ListedSizesAndTheLastItemsRatiosForOtherSizes) {
  FillFonts();
  Options().cellScaleOpt = 1;  // cells keep their sizes
  table.ChangeFontHeights("10:2.5;12:3*2");
  const CGrdFont& ten = Cell(table, 0, 0).GetFont();
  const CGrdFont& twelve = Cell(table, 0, 1).GetFont();
  const CGrdFont& eight = Cell(table, 0, 2).GetFont();
  EXPECT_DOUBLE_EQ(ten.size, 2.5);
  EXPECT_DOUBLE_EQ(ten.width, 2.5 * 0.9);  // no width: TextWFactor
  EXPECT_DOUBLE_EQ(twelve.size, 3.0);
  EXPECT_DOUBLE_EQ(twelve.width, 2.0);
  EXPECT_DOUBLE_EQ(eight.size, 8.0 * 3.0 / 12.0);
  EXPECT_DOUBLE_EQ(eight.width, 6.0 * 2.0 / 12.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 2).GetLeft(), 20.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 2).GetTop(), 5.0);
  EXPECT_EQ(ErrorTraceFunction, "CGridora::ChangeFontHeights");
}

TEST_F(FontHeightsTest, CellsThatFitTheTextGrowWithIt) {
  FillFonts();
  Options().cellScaleOpt = 0;
  Options().leftMargin = Options().topMargin = 3.0;
  Options().indentStep = 9.0;
  table.ChangeFontHeights("10:2.5;12:3*2");
  // Width factors: 10 pt 2.25 / 6.9, 12 pt 2 / 8.28, 8 pt (2/12) / 0.69; each
  // column takes the larger of its two rows.
  const double w10 = 2.25 / (10 * kRatio), w12 = 2.0 / (12 * kRatio), w8 = (2.0 / 12) / kRatio;
  const double column[3] = {std::max(w10, w12), std::max(w12, w10), w8};
  for (int c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(Cell(table, 1, c).GetWidth(), 10.0 * column[c]) << c;
    EXPECT_DOUBLE_EQ(Cell(table, 1, c).GetLeft(), 10.0 * c * column[c]) << c;
  }
  // Every height factor is 0.25 / 0.69 here, the row factor's start as well.
  const double row = (3.0 / 12) / kRatio;
  EXPECT_DOUBLE_EQ(Cell(table, 1, 0).GetHeight(), 5.0 * row);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 0).GetTop(), 5.0 * row);
  EXPECT_DOUBLE_EQ(Options().leftMargin, 3.0 * row);
  EXPECT_DOUBLE_EQ(Options().topMargin, 3.0 * row);
  EXPECT_DOUBLE_EQ(Options().indentStep, 9.0 * row);
}

TEST_F(FontHeightsTest, ATallerTextRaisesItsRowFactor) {
  FillGrid(table, 1, 2, 10.0, 5.0);
  Cell(table, 0, 0).EditLook().Font().size = 10;
  Cell(table, 0, 1).EditLook().Font().size = 12;
  Options().cellScaleOpt = 0;
  table.ChangeFontHeights("10:5;12:3");
  EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetHeight(), 5.0 * 5.0 / (10 * kRatio));
}

// Each list holds only items that are skipped.
const char* const kSkippedLists[] = {"abc", ":2", "10:0", "abc;:2;10:0", "0:3", "-4:3", "x10:3"};

TEST_F(FontHeightsTest, ItemsWithoutColonOldOrNewSizeAreSkipped) {
  for (const char* text : kSkippedLists) {
    FillFonts();
    Options().cellScaleOpt = 0;
    table.ChangeFontHeights(text);
    EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetFont().size, 10.0) << text;
    EXPECT_DOUBLE_EQ(Cell(table, 0, 2).GetFont().width, 6.0) << text;
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1).GetWidth(), 10.0) << text;
  }
}

TEST_F(FontHeightsTest, OldSizeIsTheLeadingNumber) {
  FillFonts();
  Options().cellScaleOpt = 1;
  table.ChangeFontHeights(" 8pt:4;abc");  // characters after the number are ignored
  EXPECT_DOUBLE_EQ(Cell(table, 0, 2).GetFont().size, 4.0);
  EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetFont().size, 10.0 * 4.0 / 8.0);
}

}  // namespace
