#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/app/trace.h"
#include "tests/cad/model/layout/layout_table.h"
#include "tests/support/decimal_comma_locale.h"

namespace {

using gridora::testing::Cell;
using gridora::testing::FillGrid;
using gridora::testing::TableTest;

class ListedSizesTest : public TableTest {
 protected:
  // Four columns 20, 30, 40 and 50 wide; the second row has B2:C2 merged.
  void FillColumns() {
    FillGrid(table, 2, 4);
    const double widths[] = {20, 30, 40, 50};
    for (int r = 0; r < 2; ++r) {
      double left = 0.0;
      for (int c = 0; c < 4; ++c) {
        CGrdCell& cell = Cell(table, r, c);
        cell.SetLeft(left);
        cell.SetWidth(widths[c]);
        cell.SetMergeWidth(widths[c]);
        left += widths[c];
      }
    }
    Cell(table, 1, 1).SetMergeArea("$B$2:$C$2");
    Cell(table, 1, 2).SetMergeArea("$B$2:$C$2");
    Cell(table, 1, 1).SetMergeWidth(70);
    Cell(table, 1, 2).SetMergeWidth(70);
  }

  // Four rows 20 high; A2:A3 merged.
  void FillRows() {
    FillGrid(table, 4, 1, 10.0, 20.0);
    Cell(table, 1, 0).SetMergeArea("$A$2:$A$3");
    Cell(table, 2, 0).SetMergeArea("$A$2:$A$3");
  }
};

struct WidthCase {
  const char* text;
  std::vector<double> widths;
};

const WidthCase kWidthCases[] = {
    {"10;0;12", {10, 30, 12, 12}},
    {"10;0", {10, 30, 40, 50}},  // past the list, the last value 0 keeps widths
    {"10;;12", {10, 12, 12, 12}},  // empty items are skipped
    {"abc;15", {20, 15, 15, 15}},  // an unreadable item counts 0
    {"-5", {20, 30, 40, 50}},
};

TEST_F(ListedSizesTest, ColumnWidthsFromTheText) {
  for (const WidthCase& c : kWidthCases) {
    SCOPED_TRACE(c.text);
    FillColumns();
    table.ChangeColumnWidths(std::string(c.text));
    for (int r = 0; r < 2; ++r) {
      double left = 0.0;
      for (int j = 0; j < 4; ++j) {
        EXPECT_DOUBLE_EQ(Cell(table, r, j).GetWidth(), c.widths[j]) << r << "," << j;
        EXPECT_DOUBLE_EQ(Cell(table, r, j).GetLeft(), left) << r << "," << j;
        left += c.widths[j];
      }
    }
    // Unmerged cells take their width; a merged run gives its first cell the
    // sum and leaves the others as they were.
    EXPECT_DOUBLE_EQ(Cell(table, 0, 1).GetMergeWidth(), c.widths[1]);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 1).GetMergeWidth(), c.widths[1] + c.widths[2]);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 2).GetMergeWidth(), 70);
  }
}

// The lists stored with a table are C-locale text: a user with a decimal comma
// gets the same sizes (the host's number parse once read "12.5" as nothing).
TEST_F(ListedSizesTest, ListedSizesIgnoreTheUserLocale) {
  gridora::testing::DecimalCommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  FillColumns();
  table.ChangeColumnWidths(std::string("12.5;7.25"));
  EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetWidth(), 12.5);
  EXPECT_DOUBLE_EQ(Cell(table, 0, 3).GetWidth(), 7.25);
  FillRows();
  table.ChangeRowHeights(std::string("4.5"));
  EXPECT_DOUBLE_EQ(Cell(table, 3, 0).GetHeight(), 4.5);
}

TEST_F(ListedSizesTest, EmptyTextOrTableChangesNothing) {
  FillColumns();
  table.ChangeColumnWidths(std::string());
  table.ChangeColumnWidths(std::vector<double>{});
  table.ChangeRowHeights(std::string());
  EXPECT_DOUBLE_EQ(Cell(table, 0, 3).GetLeft(), 90);
  EXPECT_DOUBLE_EQ(Cell(table, 0, 3).GetWidth(), 50);
  EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetHeight(), 5);

  CGridora empty;
  ErrorTraceFunction = "before";
  empty.ChangeColumnWidths(std::string("10"));
  EXPECT_EQ(ErrorTraceFunction, "before");
}

struct HeightCase {
  const char* text;
  std::vector<double> heights;
  double mergedHeight;  // of A2:A3
  double margin;
};

const HeightCase kHeightCases[] = {
    // The smallest height takes the last value even when it is 0: margins stay.
    {"5;3;0", {5, 3, 20, 20}, 23, 3.0},
    {"5;0;3", {5, 20, 3, 3}, 23, 3 * 0.1618},
    {"7", {7, 7, 7, 7}, 14, 7 * 0.1618},
};

TEST_F(ListedSizesTest, RowHeightsAndMarginsFromTheText) {
  for (const HeightCase& c : kHeightCases) {
    SCOPED_TRACE(c.text);
    FillRows();
    Options().leftMargin = Options().topMargin = 3.0;
    table.ChangeRowHeights(std::string(c.text));
    double top = 0.0;
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(Cell(table, i, 0).GetHeight(), c.heights[i]) << i;
      EXPECT_DOUBLE_EQ(Cell(table, i, 0).GetTop(), top) << i;
      top += c.heights[i];
    }
    EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetMergeHeight(), c.heights[0]);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 0).GetMergeHeight(), c.mergedHeight);
    EXPECT_DOUBLE_EQ(Cell(table, 2, 0).GetMergeHeight(), c.mergedHeight);
    EXPECT_DOUBLE_EQ(Options().leftMargin, c.margin);
    EXPECT_DOUBLE_EQ(Options().topMargin, c.margin);
  }
  EXPECT_EQ(ErrorTraceFunction, "CGridora::ChangeRowHeights");
  EXPECT_EQ(CrashTraceFunction, "CGridora::ChangeRowHeights");
}

TEST_F(ListedSizesTest, ARowWithoutCellsAddsNoHeight) {
  FillGrid(table, 3, 1, 10.0, 20.0);
  table.rows[1].cells.clear();
  table.ChangeRowHeights(std::string("5"));
  EXPECT_DOUBLE_EQ(Cell(table, 2, 0).GetTop(), 40.0 - 15.0);
  EXPECT_DOUBLE_EQ(Cell(table, 2, 0).GetHeight(), 5.0);
}

struct SpanCase {
  const char* area;
  double mergedHeight;
};

// Areas met in the second row (of four, each 20 high).
const SpanCase kSpanCases[] = {
    {"$A$2:$A$9", 60},   // stops at the table's last row
    {"$A$3:$A$2", 0},    // a row count below 1
    {"$A$2:x", 0},       // the last row unreadable counts 0
    {"x:y", 20},         // neither readable: one row
    {"$5:$6", 40},       // whole-row references still give their rows
};

TEST_F(ListedSizesTest, MergedHeightsFromTheAddress) {
  for (const SpanCase& c : kSpanCases) {
    FillRows();
    Cell(table, 1, 0).SetMergeArea(c.area);
    Cell(table, 2, 0).SetMergeArea("$A$3");
    table.ChangeRowHeights(std::vector<double>{20}, 0.0);
    EXPECT_DOUBLE_EQ(Cell(table, 1, 0).GetMergeHeight(), c.mergedHeight) << c.area;
  }
}

TEST_F(ListedSizesTest, ScalingMultipliesPositionsAndSizesByTheirOwnFactor) {
  FillGrid(table, 2, 3, 10.0, 4.0);
  Options().cellScaleOpt = 1;
  Options().cellDrawingUnits = 2.0;  // scale factor 2
  table.ScaleColumns({2.0, 4.0});
  table.ScaleRows({6.0});
  EXPECT_DOUBLE_EQ(Cell(table, 1, 1).GetLeft(), 10.0 * 4.0 / 2.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 1).GetWidth(), 20.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 1).GetMergeWidth(), 20.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 2).GetLeft(), 20.0);  // no factor: unchanged
  EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetHeight(), 12.0);
  EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetMergeHeight(), 12.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 0).GetTop(), 4.0);
  EXPECT_DOUBLE_EQ(Cell(table, 1, 0).GetHeight(), 4.0);
}

}  // namespace
