/*
 * Checks how a table's cell borders become drawn line segments: single and double lines, joining
 * where the look stays the same, which of two cells draws a shared edge, the sentinel row and
 * column, split pieces and progress on the completion bar. Each test fills the fixture's table
 * with FillGrid, sets borders and options, then runs ParseBorders or calls BuildBorderSegments
 * directly. Resolve turns the result into sorted Segment values, so expectations ignore the order
 * of the lines. The progress tests read the bar's updates back from the platform transcript, from
 * the record count taken before the parse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/cad/completion_bar.h"
#include "platform/cad/transcript.h"
#include "cad/model/layout/layout_support.h"
#include "tests/cad/model/borders/border_lines.h"
#include "tests/cad/model/layout/layout_table.h"

namespace {

using gridora::testing::Cell;
using gridora::testing::ExcelBorder;
using gridora::testing::FillGrid;
using gridora::testing::NoBorder;
using gridora::testing::Segment;
using gridora::testing::Sorted;
using gridora::testing::SortedSegments;
using gridora::testing::TableTest;

// Style name that single continuous lines carry in the expected segments; the lines of a double
// border carry an empty style instead.
const std::string kContinuous = "CONTINUOUS";
// Two distinct colours, so that a drawn segment shows which of two cells' borders won.
constexpr int kRed = 0x0000FF, kBlue = 0xFF0000;

class BorderResolutionTest : public TableTest {
 protected:
  // Expects ParseBorders to report 1 for a table with cells, then sorts the lines so that the
  // comparisons do not depend on the order the parse emits them in.
  std::vector<Segment> Resolve() {
    CGrdLineArray lines;
    EXPECT_EQ(table.ParseBorders(lines, nullptr), 1);
    return SortedSegments(lines);
  }
  // Writes one border of a cell, chosen by its edge index, through the cell's editable look.
  void SetBorder(int row, int column, int index, const CGrdBorder& border) {
    Cell(table, row, column).EditLook().Borders()[index] = border;
  }
};

TEST_F(BorderResolutionTest, OneCellWithFourThinBorders) {
  FillGrid(table, 1, 1, 10.0, 5.0);
  for (int index : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight})
    SetBorder(0, 0, index, ExcelBorder(xlContinuous));
  // The right and bottom lines are made from the sentinel column and row, so their coordinates are
  // the sentinels' left and top edges.
  const std::vector<Segment> expected = Sorted({
      {0, 0, 10, 0, kContinuous, 0},    // top
      {0, 0, 0, -5, kContinuous, 0},    // left
      {10, 0, 10, -5, kContinuous, 0},  // right: the sentinel column's left edge
      {0, -5, 10, -5, kContinuous, 0},  // bottom: the sentinel row's top edge
  });
  EXPECT_EQ(Resolve(), expected);
  // The sentinel column and row stay in the table.
  EXPECT_EQ(table.GetRowCount(), 2);
  EXPECT_EQ(table.GetColumnCount(), 2);
  EXPECT_EQ(table.rows[1].GetCellCount(), 2);
}

// The change is applied only to cells 2 to 4. With five cells 10 wide, the line therefore splits
// at x = 20 into 0..20 and 20..50.
struct RowCase {
  const char* name;
  std::function<void(CGrdBorder&)> changeFromThirdCell;
  std::vector<Segment> expected;
};

// In the "Excel weight" case the two expected segments look alike because Segment does not compare
// weight. They stay two lines because segments of different Excel weights do not join.
TEST_F(BorderResolutionTest, OneTopBorderOverFiveCellsIsOneLineUntilItsLookChanges) {
  const RowCase cases[] = {
      {"same look", [](CGrdBorder&) {}, {{0, 0, 50, 0, kContinuous, 0}}},
      {"colour", [](CGrdBorder& b) { b.color = kRed; },
       {{0, 0, 20, 0, kContinuous, 0}, {20, 0, 50, 0, kContinuous, kRed}}},
      {"style", [](CGrdBorder& b) { b = ExcelBorder(xlDash); },
       {{0, 0, 20, 0, kContinuous, 0}, {20, 0, 50, 0, "DASHED", 0}}},
      {"Excel weight", [](CGrdBorder& b) { b = ExcelBorder(xlContinuous, xlMedium); },
       {{0, 0, 20, 0, kContinuous, 0}, {20, 0, 50, 0, kContinuous, 0}}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillGrid(table, 1, 5, 10.0, 5.0);
    for (int j = 0; j < 5; ++j) {
      CGrdBorder border = ExcelBorder(xlContinuous);
      // Cells 0 and 1 keep the plain continuous border that is built first.
      if (j >= 2) c.changeFromThirdCell(border);
      SetBorder(0, j, kBorderTop, border);
    }
    EXPECT_EQ(Resolve(), Sorted(c.expected));
  }
}

// half is gap / 2, so the two lines sit half a gap above and below the edge. For gap 3 on the top
// edge at y = -12, this gives y = -10.5 and y = -13.5.
TEST_F(BorderResolutionTest, DoubleTopBorderOverTwoCellsIsTwoLinesGApart) {
  const struct {
    int gap;
    double half;
  } gaps[] = {{1, 0.5}, {2, 1.0}, {3, 1.5}};
  for (const auto& g : gaps) {
    // The extra FillGrid arguments put the row's top edge at y = -12, which is where the expected
    // lines are centred.
    FillGrid(table, 1, 2, 10.0, 5.0, 0.0, 12.0);
    Options().doubleLineGap = g.gap;
    for (int j = 0; j < 2; ++j) SetBorder(0, j, kBorderTop, ExcelBorder(xlDouble, xlThick, kRed));
    // Each line of a double border has only the colour.
    const std::vector<Segment> expected = Sorted({
        {0, -12 + g.half, 20, -12 + g.half, "", kRed},
        {0, -12 - g.half, 20, -12 - g.half, "", kRed},
    });
    EXPECT_EQ(Resolve(), expected) << "gap " << g.gap;
  }
}

// With the lines half a unit either side of each edge, the outer lines meet at (-0.5, 0.5). The
// inner lines meet at (0.5, -0.5), so the pairs close the corner without crossing.
TEST_F(BorderResolutionTest, DoubleLeftAndTopMeetAtTheCorner) {
  FillGrid(table, 1, 1, 10.0, 5.0);
  SetBorder(0, 0, kBorderLeft, ExcelBorder(xlDouble));
  SetBorder(0, 0, kBorderTop, ExcelBorder(xlDouble));
  const std::vector<Segment> expected = Sorted({
      {-0.5, 0.5, -0.5, -5, "", 0},   // outer vertical starts at the outer horizontal
      {0.5, -0.5, 0.5, -5, "", 0},    // inner vertical starts g2 lower
      {-0.5, 0.5, 10, 0.5, "", 0},    // upper horizontal starts at the outer vertical
      {0.5, -0.5, 10, -0.5, "", 0},   // lower horizontal starts g2 further right
  });
  EXPECT_EQ(Resolve(), expected);
}

// The double left edge of cell (1,1) lies at x = 10, which gives an outer line at 9.5 and an inner
// line at 10.5.
TEST_F(BorderResolutionTest, SingleLinesMeetDoubleOnes) {
  // A single top edge beside a double left edge reaches the outer line of
  // the pair; where the double line runs on above, it stops at the inner one.
  const struct {
    const char* name;
    bool doubleAbove;
    double start;
  } cases[] = {{"double line ends here", false, 9.5}, {"double line runs on", true, 10.5}};
  for (const auto& c : cases) {
    FillGrid(table, 2, 2, 10.0, 5.0);
    SetBorder(1, 1, kBorderLeft, ExcelBorder(xlDouble));
    if (c.doubleAbove) SetBorder(0, 1, kBorderLeft, ExcelBorder(xlDouble));
    SetBorder(1, 1, kBorderTop, ExcelBorder(xlContinuous));
    // Only the continuous lines are kept, because the double lines have an empty style and would
    // otherwise be compared too.
    std::vector<Segment> single;
    for (const Segment& s : Resolve()) {
      if (s.style == kContinuous) single.push_back(s);
    }
    EXPECT_EQ(single, (std::vector<Segment>{{c.start, -5, 20, -5, kContinuous, 0}})) << c.name;
  }
}

// --- which of two cells draws their shared edge ---

struct OwnerCase {
  const char* name;
  CGrdBorder own;        // the cell's left (or top) border, blue
  CGrdBorder neighbour;  // the neighbour's right (or bottom) border, red
  int drawnColor;
  // When false, the owning cell's address is cleared before the parse.
  bool ownAddress = true;
};

// Takes the border by value and returns a changed copy. A priority of 1 is the conditional-format
// case in the table below.
CGrdBorder WithPriority(CGrdBorder border, BYTE priority) {
  border.priority = priority;
  return border;
}

// The cell's own border is always painted blue and the neighbour's red, so drawnColor names the
// winner.
std::vector<OwnerCase> OwnerCases() {
  const CGrdBorder thin = ExcelBorder(xlContinuous), thick = ExcelBorder(xlContinuous, xlThick);
  const CGrdBorder dashed = ExcelBorder(xlDash), twin = ExcelBorder(xlDouble);
  return {
      {"same look: the cell's own", thin, thin, kBlue},
      {"conditional format beside the cell wins whatever the weights", thick,
       WithPriority(dashed, 1), kRed},
      {"conditional format on the cell is kept", WithPriority(dashed, 1), thick, kBlue},
      {"both conditional: the usual tests", WithPriority(thin, 1), WithPriority(thick, 1), kRed},
      {"continuous beats dashed at equal weight", dashed, thin, kRed},
      {"dashed does not beat continuous", thin, dashed, kBlue},
      {"heavier neighbour", thin, thick, kRed},
      {"heavier cell", thick, thin, kBlue},
      {"double neighbour", thick, twin, kRed},
      {"heavier single beats a thin double", twin, thick, kRed},
      {"cell without address keeps its own", thin, thick, kBlue, false},
  };
}

void Paint(CGrdBorder& border, int color) { border.color = color; }

// The edge two cells share: side by side, or one above the other.
struct SharedEdge {
  const char* name;
  int rows, columns;
  int ownRow, ownColumn, ownSide;  // the later cell and its side on the edge
  int neighbourRow, neighbourColumn, neighbourSide;
  // Pointer to member that picks x0 for a vertical edge or y0 for a horizontal one, so a single
  // check serves both edge layouts.
  double Segment::*coordinate;     // where every drawn piece of the edge lies
  double at;
};

const SharedEdge kSharedEdges[] = {
    {"left and right cells", 1, 2, 0, 1, kBorderLeft, 0, 0, kBorderRight, &Segment::x0, 10.0},
    {"upper and lower cells", 2, 1, 1, 0, kBorderTop, 0, 0, kBorderBottom, &Segment::y0, -5.0},
};

TEST_F(BorderResolutionTest, OwnerOfTheEdgeBetweenTwoCells) {
  for (const SharedEdge& edge : kSharedEdges) {
    for (OwnerCase c : OwnerCases()) {
      SCOPED_TRACE(std::string(edge.name) + ": " + c.name);
      FillGrid(table, edge.rows, edge.columns);
      Paint(c.own, kBlue);
      Paint(c.neighbour, kRed);
      SetBorder(edge.ownRow, edge.ownColumn, edge.ownSide, c.own);
      SetBorder(edge.neighbourRow, edge.neighbourColumn, edge.neighbourSide, c.neighbour);
      if (!c.ownAddress) Cell(table, edge.ownRow, edge.ownColumn).SetAddress("");
      const std::vector<Segment> drawn = Resolve();
      ASSERT_FALSE(drawn.empty());
      for (const Segment& s : drawn) {
        EXPECT_EQ(s.color, c.drawnColor) << s;
        EXPECT_NEAR(s.*edge.coordinate, edge.at, 0.5) << s;
      }
    }
  }
}

// BuildBorderSegments takes the cell, then its left, right, upper and lower neighbours. Here the
// neighbour stands left and above with thick, priority-1 right and bottom borders that would win a
// shared edge. In row 0 no top line is made and in column 0 no left line, so (0,0) gives nothing,
// (0,1) gives only the vertical and (1,0) gives only the horizontal.
TEST_F(BorderResolutionTest, FirstRowAndColumnTakeNoBorderFromANeighbour) {
  CGrdCell cell, neighbour, none;
  cell.SetAddress("$B$2");
  neighbour.SetAddress("$A$1");
  cell.SetWidth(10);
  cell.SetHeight(5);
  neighbour.EditLook().Borders()[kBorderRight] = WithPriority(ExcelBorder(xlContinuous, xlThick), 1);
  neighbour.EditLook().Borders()[kBorderBottom] = WithPriority(ExcelBorder(xlContinuous, xlThick), 1);
  const struct {
    int row, column;
    std::size_t horizontal, vertical;
  } cases[] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}};
  for (const auto& c : cases) {
    CGrdLineArray horizontal, vertical;
    table.BuildBorderSegments(horizontal, vertical, c.row, c.column, cell, neighbour, none,
                              neighbour, none);
    EXPECT_EQ(horizontal.size(), c.horizontal) << c.row << "," << c.column;
    EXPECT_EQ(vertical.size(), c.vertical) << c.row << "," << c.column;
    // Each line is tagged with the row or column of the cell that made it.
    for (const CGrdLine& line : horizontal) EXPECT_EQ(line.row, c.row);
    for (const CGrdLine& line : vertical) EXPECT_EQ(line.column, c.column);
  }
}

// The middle cell has zero width and the third cell starts at x = 10 where it began, so the middle
// cell's top border spans nothing and no line is drawn.
TEST_F(BorderResolutionTest, ZeroWidthCellsGiveNoLines) {
  FillGrid(table, 1, 3, 10.0, 5.0);
  Cell(table, 0, 1).SetWidth(0);
  Cell(table, 0, 2).SetLeft(10);
  SetBorder(0, 1, kBorderTop, ExcelBorder(xlContinuous));
  EXPECT_TRUE(Resolve().empty());
}

// Without rows, or with a row that has no cells, the parse reports 0 and adds no sentinels: the
// row count stays 1 and no lines come out.
TEST_F(BorderResolutionTest, NothingToResolveWithoutCells) {
  CGrdLineArray lines;
  EXPECT_EQ(table.ParseBorders(lines, nullptr), 0);
  table.rows.emplace_back();
  EXPECT_EQ(table.ParseBorders(lines, nullptr), 0);
  EXPECT_EQ(table.GetRowCount(), 1);
  EXPECT_TRUE(lines.empty());
}

// --- the bottom edge of a piece ---

TEST_F(BorderResolutionTest, SplitPiecesAreClosedByTheirBottomEdge) {
  FillGrid(table, 3, 1, 10.0, 10.0);
  for (int r = 0; r < 3; ++r) {
    for (int index : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight})
      SetBorder(r, 0, index, ExcelBorder(xlContinuous));
  }
  // The third row moves to the second corner at x = 100. The first piece then still needs its own
  // bottom line at y = -20, where row 2 used to begin.
  Options().splitRowsToColumns = 1;
  Options().secondSplitCorner = {100, 25, 0};
  table.SplitTable();
  const std::vector<Segment> expected = Sorted({
      {0, 0, 10, 0, kContinuous, 0},
      {0, -10, 10, -10, kContinuous, 0},
      {0, -20, 10, -20, kContinuous, 0},  // the finished piece's bottom
      {0, 0, 0, -20, kContinuous, 0},
      {10, 0, 10, -20, kContinuous, 0},
      {100, 0, 110, 0, kContinuous, 0},
      {100, -10, 110, -10, kContinuous, 0},
      {100, 0, 100, -10, kContinuous, 0},
      {110, 0, 110, -10, kContinuous, 0},
  });
  EXPECT_EQ(Resolve(), expected);
}

// With drawBottomEdge set, the double bottom meets the double left at the corner. The outer
// vertical runs down to the outer horizontal at -5.5, and the inner vertical runs down to the
// inner horizontal at -4.5.
TEST_F(BorderResolutionTest, DoubleBottomEdgeMeetsTheDoubleSideLines) {
  CGrdCell cell, none;
  cell.SetAddress("$A$1");
  cell.SetWidth(10);
  cell.SetHeight(5);
  cell.EditLook().Borders()[kBorderLeft] = ExcelBorder(xlDouble);
  cell.EditLook().Borders()[kBorderBottom] = ExcelBorder(xlDouble);
  cell.EditLook().Borders().drawBottomEdge = 1;
  CGrdLineArray horizontal, vertical;
  table.BuildBorderSegments(horizontal, vertical, 0, 0, cell, none, none, none, none);
  EXPECT_EQ(SortedSegments(vertical), Sorted({{-0.5, 0, -0.5, -5.5, "", 0}, {0.5, 0, 0.5, -4.5, "", 0}}));
  EXPECT_EQ(SortedSegments(horizontal),
            Sorted({{0.5, -4.5, 10, -4.5, "", 0}, {-0.5, -5.5, 10, -5.5, "", 0}}));
}

// --- progress ---

TEST_F(BorderResolutionTest, ProgressOnTheCompletionBar) {
  // With its sentinel row and column the 1 by 1 table has four cells, so each cell parsed moves
  // the bar by 25.
  FillGrid(table, 1, 1);
  for (int index : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight})
    SetBorder(0, 0, index, ExcelBorder(xlContinuous));
  MSDialogP bar = mdlDialog_openCompletionBar("Parsing the borders:");
  CGrdLineArray lines;
  ASSERT_EQ(table.ParseBorders(lines, bar), 1);
  std::vector<std::pair<std::string, int>> updates;
  for (const plat::cad::OutputRecord& record : plat::cad::Transcript()) {
    if (record.kind == plat::cad::OutputKind::BarUpdate) updates.emplace_back(record.text, record.number);
  }
  // Four cells with the sentinels: a quarter each.
  const std::vector<std::pair<std::string, int>> parsing = {{"Parsing the borders:", 25},
                                                            {"Parsing the borders:", 50},
                                                            {"Parsing the borders:", 75},
                                                            {"Parsing the borders:", 100},
                                                            {"Processing the borders:", 0}};
  // Updates after these first five come from the joining step, whose percentages must never fall
  // and must finish at 100.
  ASSERT_GT(updates.size(), parsing.size());
  EXPECT_EQ(std::vector(updates.begin(), updates.begin() + 5), parsing);
  for (std::size_t i = 5; i < updates.size(); ++i) {
    EXPECT_EQ(updates[i].first, "Processing the borders:");
    EXPECT_GE(updates[i].second, updates[i - 1].second);
  }
  plat::cad::CompletionBarState state;
  ASSERT_TRUE(plat::cad::GetCompletionBar(bar, state));
  EXPECT_EQ(state.text, "Processing the borders:");
  EXPECT_EQ(state.percent, 100);
  mdlDialog_closeCompletionBar(bar);
}

// The updates of the completion bar from the transcript, from `first` on.
std::vector<std::pair<std::string, int>> BarUpdatesFrom(std::size_t first) {
  std::vector<std::pair<std::string, int>> updates;
  const auto& transcript = plat::cad::Transcript();
  for (std::size_t i = first; i < transcript.size(); ++i) {
    if (transcript[i].kind == plat::cad::OutputKind::BarUpdate)
      updates.emplace_back(transcript[i].text, transcript[i].number);
  }
  return updates;
}

// Compares with CGrdLine's own equality, unlike the sorted Segment comparisons above.
bool SameLinesInOrder(const CGrdLineArray& a, const CGrdLineArray& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

// The parse joins each row's horizontal segments as soon as the row is made.
// It must give the lines, in their order, and the bar's steps of making every
// segment of the table first and joining them all at once.
TEST_F(BorderResolutionTest, JoiningRowByRowGivesWhatJoiningTheWholeListGives) {
  // xlContinuous appears twice, which makes continuous borders likelier and so gives more touching
  // segments to join.
  const int styles[] = {xlContinuous, xlLineStyleNone, xlDouble, xlDash, xlContinuous};
  const int colors[] = {0, kRed, kBlue};
  std::mt19937 random(20261215);
  for (int round = 0; round < 40; ++round) {
    const int rowCount = 1 + static_cast<int>(random() % 6), columnCount = 1 + static_cast<int>(random() % 7);
    FillGrid(table, rowCount, columnCount, 10.0, 5.0);
    for (int r = 0; r < rowCount; ++r)
      for (int c = 0; c < columnCount; ++c) {
        for (int index : {kBorderTop, kBorderBottom, kBorderLeft, kBorderRight})
          SetBorder(r, c, index, ExcelBorder(styles[random() % 5], xlThin, colors[random() % 3]));
        Cell(table, r, c).EditLook().Borders().drawBottomEdge = random() % 7 == 0 ? 1 : 0;
      }
    // Rows below the first may be short (cells the receiver dropped).
    for (int r = 1; r < rowCount; ++r)
      if (random() % 4 == 0) table.rows[r].cells.resize(1 + random() % columnCount);
    // First pass: ParseBorders with a bar. Both its lines and its bar steps are recorded to
    // compare against the second pass.
    MSDialogP bar = mdlDialog_openCompletionBar("Parsing the borders:");
    const std::size_t parseStart = plat::cad::Transcript().size();
    CGrdLineArray streamed;
    ASSERT_EQ(table.ParseBorders(streamed, bar), 1);
    const auto streamedUpdates = BarUpdatesFrom(parseStart);
    mdlDialog_closeCompletionBar(bar);

    // The table now holds its sentinels: every segment of it, then one join.
    bar = mdlDialog_openCompletionBar("Parsing the borders:");
    const std::size_t wholeStart = plat::cad::Transcript().size();
    gridora::layout::BarProgress progress(bar, "Parsing the borders:");
    // The second pass walks the table, which now includes its sentinels, so the total counts (rows
    // + 1) by (columns + 1) cells. With 2 rows and 3 columns the total is 12, and the first cell
    // shows 100 / 12 = 8.
    const long long total = static_cast<long long>(rowCount + 1) * (columnCount + 1);
    long long done = 0;
    CGrdLineArray horizontal, vertical, whole;
    const CGrdCell none;
    // Cells missing from short rows, or outside the table, are read as an empty cell, so every
    // neighbour lookup has a cell to pass.
    const auto at = [&](std::size_t r, std::size_t c) -> const CGrdCell& {
      return r < table.rows.size() && c < table.rows[r].cells.size() ? table.rows[r].cells[c] : none;
    };
    for (std::size_t r = 0; r < table.rows.size(); ++r)
      for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c) {
        const CGrdCell& upper = r > 0 ? at(r - 1, c) : none;
        const CGrdCell& left = c > 0 ? at(r, c - 1) : none;
        table.BuildBorderSegments(horizontal, vertical, static_cast<int>(r), static_cast<int>(c), at(r, c), left,
                                  at(r, c + 1), upper, at(r + 1, c));
        progress.Show(++done * 100 / total);
      }
    // Switches the bar to the joining text at 0 before merging, as the streamed parse does, so
    // that both update lists can match step for step.
    mdlDialog_updateCompletionBar(bar, "Processing the borders:", 0);
    CGridora::MergeBorderSegments(whole, horizontal, vertical, bar);
    const auto wholeUpdates = BarUpdatesFrom(wholeStart);
    mdlDialog_closeCompletionBar(bar);

    ASSERT_TRUE(SameLinesInOrder(streamed, whole)) << "round " << round;
    ASSERT_EQ(streamedUpdates, wholeUpdates) << "round " << round;
  }
}

}  // namespace
