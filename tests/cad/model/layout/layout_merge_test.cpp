/*
 * Checks two merge passes of a table. ResolveMergedCells turns runs of centre-across-selection
 * cells into merged areas. Inside merged areas, borders and text are cleared per cell by
 * ClearMergedInterior and across the table by ApplyMergeAreas. FillPattern and SetAllBorders build
 * the input. KeptBorders reduces a cell's borders to a bit mask so that case tables can list the
 * expected areas, widths, alignments and kept edges. Each looped case rebuilds its cells first, so
 * no case sees another's result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cad/model/layout/layout_table.h"

namespace {

using gridora::testing::Cell;
using gridora::testing::ExcelBorder;
using gridora::testing::FillGrid;
using gridora::testing::TableTest;

class MergedCellsTest : public TableTest {};

// --- centre across selection ---

// One row of cells 10, 20, 30, ... points wide, described by letters:
// L lead (centre across selection, text), F follower (centre across
// selection, no text, a comment), O other (left aligned, text), M already
// merged with the cell after it.
void FillPattern(CGridora& table, const std::string& pattern) {
  FillGrid(table, 1, static_cast<int>(pattern.size()));
  // Cells lie edge to edge, so for widths 10, 20, 30 and 40 the lefts are 0, 10, 30 and 60. Each
  // merge width starts equal to its cell width, so any later change comes from the pass.
  double left = 0.0;
  for (std::size_t c = 0; c < pattern.size(); ++c) {
    CGrdCell& cell = Cell(table, 0, static_cast<int>(c));
    const double width = 10.0 * static_cast<double>(c + 1);
    cell.SetLeft(left);
    cell.SetWidth(width);
    cell.SetMergeWidth(width);
    left += width;
    const char role = pattern[c];
    cell.SetHorizontalAlignment(role == 'L' || role == 'F' ? xlCenterAcrossSelection : xlLeft);
    if (role == 'F') {
      // A follower has no text but two aux texts, so a test can show that an absorbed follower
      // loses all three.
      cell.SetText(nullptr);
      cell.SetAuxText("note");
      cell.SetAuxText2("more");
    }
    // An M cell's area runs from its own address to the cell after it in row 1. GetCellAddress
    // takes a 1-based row and column, so column index c maps to column c + 2 for the next cell.
    if (role == 'M') cell.SetMergeArea(cell.GetAddress() + ":" + ExcelUtils::GetCellAddress(1, static_cast<int>(c) + 2));
  }
}

// One row pattern, with the merge area, merge width and horizontal alignment that each cell should
// have after ResolveMergedCells, in column order.
struct CentreCase {
  const char* name;
  const char* pattern;
  std::vector<std::string> mergeAreas;
  std::vector<double> mergeWidths;
  std::vector<int> alignments;
};

// C is plain centre, which a lead takes. X is centre across selection, which followers keep. Lf is
// left.
const int C = xlCenter, X = xlCenterAcrossSelection, Lf = xlLeft;

// Merge widths are sums of cell widths: in "LFFO" the run A1:C1 is 10 + 20 + 30 = 60, and in
// "LFLF" the second run C1:D1 is 30 + 40 = 70. A follower after an O or M cell joins no run and
// keeps its own one-cell area.
const CentreCase kCentreCases[] = {
    {"lead without follower", "LO", {"$A$1", "$B$1"}, {10, 20}, {C, Lf}},
    {"lead, two followers, other",
     "LFFO",
     {"$A$1:$C$1", "$A$1:$C$1", "$A$1:$C$1", "$D$1"},
     {60, 60, 60, 40},
     {C, X, X, Lf}},
    {"two independent runs",
     "LFOLF",
     {"$A$1:$B$1", "$A$1:$B$1", "$C$1", "$D$1:$E$1", "$D$1:$E$1"},
     {30, 30, 30, 90, 90},
     {C, X, Lf, C, X}},
    {"follower after other cell", "OF", {"$A$1", "$B$1"}, {10, 20}, {Lf, X}},
    {"follower after merged cell", "MF", {"$A$1:$B$1", "$B$1"}, {10, 20}, {Lf, X}},
    {"run ends at another lead", "LFLF",
     {"$A$1:$B$1", "$A$1:$B$1", "$C$1:$D$1", "$C$1:$D$1"},
     {30, 30, 70, 70},
     {C, X, C, X}},
};

TEST_F(MergedCellsTest, CentreAcrossSelectionRowPatterns) {
  for (const CentreCase& c : kCentreCases) {
    SCOPED_TRACE(c.name);
    FillPattern(table, c.pattern);
    table.ResolveMergedCells();
    for (std::size_t j = 0; j < c.mergeAreas.size(); ++j) {
      const CGrdCell& cell = Cell(table, 0, static_cast<int>(j));
      EXPECT_EQ(cell.GetMergeArea(), c.mergeAreas[j]) << "cell " << j;
      EXPECT_DOUBLE_EQ(cell.GetMergeWidth(), c.mergeWidths[j]) << "cell " << j;
      EXPECT_EQ(cell.GetHorizontalAlignment(), c.alignments[j]) << "cell " << j;
      // Only merge widths change; the cell widths stay 10, 20, 30 and so on.
      EXPECT_DOUBLE_EQ(cell.GetWidth(), 10.0 * static_cast<double>(j + 1)) << "cell " << j;
    }
  }
}

TEST_F(MergedCellsTest, AbsorbedFollowersLoseTheirTextsAndNothingElse) {
  FillPattern(table, "LFOF");
  table.ResolveMergedCells();
  // B1 is the follower absorbed into lead A1's run.
  const CGrdCell& absorbed = Cell(table, 0, 1);
  EXPECT_FALSE(absorbed.HasText());
  EXPECT_EQ(absorbed.GetAuxText(), "");
  EXPECT_EQ(absorbed.GetAuxText2(), "");
  EXPECT_TRUE(Cell(table, 0, 0).HasText());
  // A follower after a cell that is neither lead nor absorbed stays as it was.
  const CGrdCell& alone = Cell(table, 0, 3);
  EXPECT_EQ(alone.GetAuxText(), "note");
  EXPECT_EQ(alone.GetMergeArea(), "$D$1");
  // Merged heights are not part of this pass.
  EXPECT_DOUBLE_EQ(absorbed.GetMergeHeight(), 5.0);
}

// --- inside merged areas ---

enum Kept : unsigned { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kDiagonals = 16 };
// Mask of every border; a cell that no pass touched should report it.
constexpr unsigned kAll = kTop | kBottom | kLeft | kRight | kDiagonals;

// Counts a border as kept when it has a style. The mask has one bit for both diagonals, so it also
// checks that the two are kept or dropped together.
unsigned KeptBorders(const CGrdCell& cell) {
  const CGrdBorders& b = cell.GetBorders();
  unsigned kept = 0;
  if (b[kBorderTop].HasStyle()) kept |= kTop;
  if (b[kBorderBottom].HasStyle()) kept |= kBottom;
  if (b[kBorderLeft].HasStyle()) kept |= kLeft;
  if (b[kBorderRight].HasStyle()) kept |= kRight;
  const bool down = b[kBorderDiagonalDown].HasStyle(), up = b[kBorderDiagonalUp].HasStyle();
  EXPECT_EQ(down, up) << "the two diagonals go together";
  if (down) kept |= kDiagonals;
  return kept;
}

// row and column are 1-based, as passed to GetCellAddress; kept is the expected mask after
// ClearMergedInterior.
struct InteriorCase {
  const char* area;
  int row, column;
  unsigned kept;
};

// Every line of the case table: the area keeps its outer edges, and its
// diagonals stay only on its first cell.
const InteriorCase kInteriorCases[] = {
    {"$A$1:$C$1", 1, 1, kTop | kBottom | kLeft | kDiagonals},
    {"$A$1:$C$1", 1, 3, kTop | kBottom | kRight},
    {"$A$1:$C$1", 1, 2, kTop | kBottom},
    {"$A$1:$A$3", 1, 1, kTop | kLeft | kRight | kDiagonals},
    {"$A$1:$A$3", 3, 1, kBottom | kLeft | kRight},
    {"$A$1:$A$3", 2, 1, kLeft | kRight},
    {"$A$1:$C$3", 1, 3, kTop | kRight},
    {"$A$1:$C$3", 1, 1, kTop | kLeft | kDiagonals},
    {"$A$1:$C$3", 1, 2, kTop},
    {"$A$1:$C$3", 3, 1, kBottom | kLeft},
    {"$A$1:$C$3", 3, 3, kBottom | kRight},
    {"$A$1:$C$3", 3, 2, kBottom},
    {"$A$1:$C$3", 2, 1, kLeft},
    {"$A$1:$C$3", 2, 3, kRight},
    {"$A$1:$C$3", 2, 2, 0},
};

// Every border index, diagonals included, gets a continuous line, so any bit missing from
// KeptBorders afterwards was cleared by the pass.
void SetAllBorders(CGrdCell& cell) {
  for (int b = 0; b < kBorderCount; ++b) cell.EditLook().Borders()[b] = ExcelBorder(xlContinuous);
}

TEST_F(MergedCellsTest, InnerEdgesByPositionInTheArea) {
  for (const InteriorCase& c : kInteriorCases) {
    // A lone cell is enough here: ClearMergedInterior works from the cell's own address and merge
    // area alone.
    CGrdCell cell;
    cell.SetAddress(ExcelUtils::GetCellAddress(c.row, c.column));
    cell.SetMergeArea(c.area);
    cell.SetText(u"x");
    SetAllBorders(cell);
    cell.ClearMergedInterior();
    EXPECT_EQ(KeptBorders(cell), c.kept) << c.area << " " << cell.GetAddress();
    // Every area starts at A1, so only row 1, column 1 is the first cell and keeps its text.
    EXPECT_EQ(cell.HasText(), c.row == 1 && c.column == 1) << c.area << " " << cell.GetAddress();
  }
}

TEST_F(MergedCellsTest, TwoByTwoAreaThroughTheTable) {
  // A 3 x 3 grid with A1:B2 merged, so the third row and column show what lies outside the area.
  FillGrid(table, 3, 3);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) SetAllBorders(Cell(table, r, c));
  }
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) Cell(table, r, c).SetMergeArea("$A$1:$B$2");
  }
  table.ApplyMergeAreas();
  EXPECT_EQ(KeptBorders(Cell(table, 0, 0)), kTop | kLeft | kDiagonals);
  EXPECT_EQ(KeptBorders(Cell(table, 0, 1)), kTop | kRight);
  EXPECT_EQ(KeptBorders(Cell(table, 1, 0)), kBottom | kLeft);
  EXPECT_EQ(KeptBorders(Cell(table, 1, 1)), kBottom | kRight);
  EXPECT_TRUE(Cell(table, 0, 0).HasText());
  EXPECT_FALSE(Cell(table, 0, 1).HasText());
  EXPECT_FALSE(Cell(table, 1, 1).HasText());
  // Cells outside the area are left alone.
  EXPECT_EQ(KeptBorders(Cell(table, 2, 2)), kAll);
  EXPECT_TRUE(Cell(table, 2, 2).HasText());
}

// A merge area three cells square, with the 1-based number of its first column.
struct WideAreaCase {
  const char* area;
  int firstColumn;  // of the 3 x 3 cells the area covers
};

// Areas with three-letter columns, up to the last column of a sheet.
const WideAreaCase kWideAreas[] = {
    {"$AAA$1:$AAC$3", 703},
    {"$ZY$1:$AAA$3", 701},  // across the step from two letters to three
    {"$XFB$1:$XFD$3", 16382},
};

// There are 26 one-letter and 676 two-letter columns, so AAA is column 703 and ZY is 26 * 26 + 25
// = 701. XFD is 16384, so XFB is 16382.
TEST_F(MergedCellsTest, AreasPastColumnZZAreApplied) {
  for (const WideAreaCase& c : kWideAreas) {
    SCOPED_TRACE(c.area);
    FillGrid(table, 3, 3, 10.0, 5.0);
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 3; ++col) {
        CGrdCell& cell = Cell(table, r, col);
        // Each cell's own address matches the area, so both addresses go through the three-letter
        // column parse.
        cell.SetAddress(ExcelUtils::GetCellAddress(r + 1, c.firstColumn + col));
        cell.SetMergeArea(c.area);
        SetAllBorders(cell);
      }
    }
    table.ApplyMergeAreas();
    // One height of 5 also sets merged heights, so the area's three rows give 15.
    table.ChangeRowHeights(std::vector<double>{5.0}, 0.0);
    EXPECT_EQ(KeptBorders(Cell(table, 0, 0)), kTop | kLeft | kDiagonals);
    EXPECT_EQ(KeptBorders(Cell(table, 1, 1)), 0u);
    EXPECT_EQ(KeptBorders(Cell(table, 2, 2)), kBottom | kRight);
    EXPECT_TRUE(Cell(table, 0, 0).HasText());
    EXPECT_FALSE(Cell(table, 2, 2).HasText());
    EXPECT_DOUBLE_EQ(Cell(table, 0, 0).GetMergeHeight(), 15.0);  // all three rows
  }
}

// An own address and merge area of which at least one does not fully parse, with whether
// ClearMergedInterior should leave the text.
struct AddressCase {
  const char* name;
  const char* address;
  const char* mergeArea;
  bool keepsText;
};

// Whatever happens to the text, borders stay unless all three addresses parse.
const AddressCase kAddressCases[] = {
    {"no colon", "$A$1", "$B$1", false},
    {"no colon, lower case own address", "$A$1", "$a$1", true},
    {"last cell unreadable", "$A$1", "$A$1:", true},
    {"first cell unreadable", "$B$1", "x:$C$1", false},
    {"empty own address", "", "$A$1:$B$1", true},
    {"empty merge address", "$A$1", "", true},
};

TEST_F(MergedCellsTest, AddressesThatDoNotParseKeepTheBorders) {
  for (const AddressCase& c : kAddressCases) {
    CGrdCell cell;
    cell.SetAddress(c.address);
    cell.SetMergeArea(c.mergeArea);
    cell.SetText(u"x");
    SetAllBorders(cell);
    cell.ClearMergedInterior();
    EXPECT_EQ(cell.HasText(), c.keepsText) << c.name;
    EXPECT_EQ(KeptBorders(cell), kAll) << c.name;
  }
}

// With no rows, both passes must return without work and add no rows.
TEST_F(MergedCellsTest, NoRowsIsNoWork) {
  table.ApplyMergeAreas();
  table.ResolveMergedCells();
  EXPECT_EQ(table.GetRowCount(), 0);
}

}  // namespace
