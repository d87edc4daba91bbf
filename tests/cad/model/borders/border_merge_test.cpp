#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/cad/completion_bar.h"
#include "platform/cad/transcript.h"
#include "tests/cad/model/borders/border_lines.h"
#include "tests/cad/model/layout/layout_table.h"

namespace {

using gridora::testing::ExcelBorder;

CGrdLine Line(double x0, double y0, double x1, double y1, int color = 0,
              const char* style = "CONTINUOUS", int weight = xlThin, int row = 0, int column = 0) {
  CGrdLine line;
  line.start = {x0, y0, 0};
  line.end = {x1, y1, 0};
  line.color = color;
  line.dgnStyleName = style;
  line.weight = weight;
  line.row = row;
  line.column = column;
  return line;
}

struct JoinCase {
  const char* name;
  CGrdLine other;
  bool joins;
  double x0, y0, x1, y1;  // this segment afterwards
};

TEST(BorderLineJoin, CanJoinTouchingSegmentsOfOneLook) {
  CGrdLine heavier = Line(1, 0, 2, 0);
  heavier.dgnWeight = 7;  // the DGN weight is not compared
  const JoinCase cases[] = {
      {"other follows", Line(1, 0, 2, 0), true, 0, 0, 2, 0},
      {"other precedes", Line(-1, 0, 0, 0), true, -1, 0, 1, 0},
      {"style name ignoring case", Line(1, 0, 2, 0, 0, "continuous"), true, 0, 0, 2, 0},
      {"other DGN weight", heavier, true, 0, 0, 2, 0},
      {"a point at the end", Line(1, 0, 1, 0), true, 0, 0, 1, 0},
      {"within the near-zero value", Line(1 + 1e-15, 0, 2, 0), true, 0, 0, 2, 0},
      {"gap", Line(1 + 1e-9, 0, 2, 0), false, 0, 0, 1, 0},
      {"overlap is no touch", Line(0.5, 0, 2, 0), false, 0, 0, 1, 0},
      {"colour", Line(1, 0, 2, 0, 5), false, 0, 0, 1, 0},
      {"style", Line(1, 0, 2, 0, 0, "DASHED"), false, 0, 0, 1, 0},
      {"Excel weight", Line(1, 0, 2, 0, 0, "CONTINUOUS", xlMedium), false, 0, 0, 1, 0},
      {"vertical other", Line(1, 0, 1, -1), false, 0, 0, 1, 0},
      {"diagonal other", Line(1, 0, 2, 1), false, 0, 0, 1, 0},
  };
  for (const JoinCase& c : cases) {
    CGrdLine line = Line(0, 0, 1, 0);
    EXPECT_EQ(line.CanJoin(c.other), c.joins) << c.name;
    EXPECT_EQ(line.start.x, c.x0) << c.name;
    EXPECT_EQ(line.start.y, c.y0) << c.name;
    EXPECT_EQ(line.end.x, c.x1) << c.name;
    EXPECT_EQ(line.end.y, c.y1) << c.name;
  }
  CGrdLine diagonal = Line(0, 0, 1, 1);
  EXPECT_FALSE(diagonal.CanJoin(Line(1, 1, 2, 2)));
  CGrdLine vertical = Line(0, 0, 0, -1);
  EXPECT_TRUE(vertical.CanJoin(Line(0, -1, 0, -3)));
  EXPECT_EQ(vertical.end.y, -3);
}

TEST(BorderKind, ByEdgeAndStyleName) {
  CGrdCell cell;
  cell.EditLook().Borders()[kBorderTop] = ExcelBorder(xlDouble);
  cell.EditLook().Borders()[kBorderLeft] = ExcelBorder(xlDashDot);
  cell.EditLook().Borders()[kBorderBottom].dgnStyleName = "dOUBLE";
  cell.EditLook().Borders()[kBorderDiagonalUp] = ExcelBorder(xlContinuous);
  const struct {
    int edge;
    int kind;
  } cases[] = {{xlEdgeTop, 4},      {xlEdgeBottom, 4}, {xlEdgeLeft, 1}, {xlDiagonalUp, 1},
               {xlEdgeRight, 0},    {xlDiagonalDown, 0}, {4, 0},        {11, 0}};
  for (const auto& c : cases) EXPECT_EQ(cell.GetBorderKind(c.edge), c.kind) << c.edge;
}

// --- joining lists: the index of end points against the plain walk ---

// The walk as written: each segment from the last to the first goes back over
// the earlier segments of its key while the key lasts.
void PlainWalk(CGrdLineArray& list, CGrdLineArray& output, bool byRow) {
  const auto key = [byRow](const CGrdLine& line) { return byRow ? line.row : line.column; };
  for (int s = static_cast<int>(list.size()) - 1; s >= 0; --s) {
    const bool horizontal = list[s].IsHorizontal(), vertical = list[s].IsVertical();
    const bool point = horizontal && vertical, slanted = !horizontal && !vertical;
    if (!point && !slanted) {
      for (int r = s - 1; r >= 0 && key(list[r]) == key(list[s]); --r) {
        if (list[s].CanJoin(list[r])) {
          list.erase(list.begin() + r);
          --s;
        }
      }
    }
    if (!point) output.push_back(list[s]);
    list.erase(list.begin() + s);
  }
}

void PlainMerge(CGrdLineArray& output, CGrdLineArray horizontal, CGrdLineArray vertical) {
  PlainWalk(horizontal, output, true);
  while (!vertical.empty()) {
    const int column = vertical.front().column;
    CGrdLineArray group;
    for (int i = static_cast<int>(vertical.size()) - 1; i >= 0; --i) {
      if (vertical[i].column != column) continue;
      group.push_back(vertical[i]);
      vertical.erase(vertical.begin() + i);
    }
    PlainWalk(group, output, false);
  }
}

// Coordinates on a coarse grid, so that many segments touch; some a hair off
// the grid, some on the edges of the index's buckets.
double Coordinate(std::mt19937& random) {
  const double grid = static_cast<double>(random() % 7);
  switch (random() % 8) {
    case 0: return grid + 1e-15;
    case 1: return grid + 1.0 / 1024.0;
    case 2: return grid - 1e-9;
    case 3: return grid - 1e-15;
    default: return grid;
  }
}

CGrdLine RandomLine(std::mt19937& random, bool horizontal, int row, int column) {
  const double across = static_cast<double>(random() % 3) * 0.5;
  double a = Coordinate(random), b = Coordinate(random);
  if (random() % 4 == 0) b = a;  // a point
  const char* styles[] = {"CONTINUOUS", "continuous", "DASHED"};
  CGrdLine line = Line(a, across, b, across, static_cast<int>(random() % 2), styles[random() % 3],
                       random() % 5 == 0 ? xlMedium : xlThin, row, column);
  if (!horizontal) line = Line(across, a, across, b, line.color, line.dgnStyleName.data(), line.weight, row, column);
  if (random() % 25 == 0) line.end.y += 1.0;  // now and then a slanted one
  return line;
}

bool SameLines(const CGrdLineArray& a, const CGrdLineArray& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool same = a[i].start.x == b[i].start.x && a[i].start.y == b[i].start.y &&
                      a[i].end.x == b[i].end.x && a[i].end.y == b[i].end.y &&
                      a[i].color == b[i].color && a[i].row == b[i].row && a[i].column == b[i].column;
    if (!same) return false;
  }
  return true;
}

TEST(BorderLineMerge, SameLinesInTheSameOrderAsThePlainWalk) {
  std::mt19937 random(20261214);
  for (int round = 0; round < 400; ++round) {
    CGrdLineArray horizontal, vertical;
    const int rows = 1 + static_cast<int>(random() % 5);
    for (int row = 0; row < rows; ++row) {
      for (int n = static_cast<int>(random() % 12); n > 0; --n)
        horizontal.push_back(RandomLine(random, true, row, static_cast<int>(random() % 4)));
    }
    for (int n = static_cast<int>(random() % 40); n > 0; --n)
      vertical.push_back(RandomLine(random, false, static_cast<int>(random() % 4), static_cast<int>(random() % 4)));
    CGrdLineArray expected, actual;
    PlainMerge(expected, horizontal, vertical);
    ASSERT_EQ(CGridora::MergeBorderSegments(actual, horizontal, vertical, nullptr), 1);
    ASSERT_TRUE(SameLines(actual, expected)) << "round " << round;
    EXPECT_TRUE(horizontal.empty());
    EXPECT_TRUE(vertical.empty());
  }
}

// Joins the lists with a "Processing the borders:" bar; the bar's steps.
std::vector<int> MergeWithBar(CGrdLineArray& output, CGrdLineArray& horizontal, CGrdLineArray& vertical) {
  MSDialogP bar = mdlDialog_openCompletionBar("Processing the borders:");
  const std::size_t first = plat::cad::Transcript().size();
  CGridora::MergeBorderSegments(output, horizontal, vertical, bar);
  std::vector<int> percents;
  for (std::size_t i = first; i < plat::cad::Transcript().size(); ++i)
    if (plat::cad::Transcript()[i].kind == plat::cad::OutputKind::BarUpdate)
      percents.push_back(plat::cad::Transcript()[i].number);
  mdlDialog_closeCompletionBar(bar);
  return percents;
}

// Joining the whole list of vertical segments at once: each column key a
// group, in the order the keys first appear, walked from its first segment in
// the list; each line that goes out moves the bar (opened at 0) to the
// segments behind it.
void PlainColumns(const CGrdLineArray& vertical, CGrdLineArray& output, std::vector<int>& percents) {
  std::vector<int> keys;
  for (const CGrdLine& line : vertical)
    if (std::find(keys.begin(), keys.end(), line.column) == keys.end()) keys.push_back(line.column);
  const auto total = static_cast<long long>(vertical.size());
  long long earlier = 0;
  for (int key : keys) {
    CGrdLineArray group;
    for (const CGrdLine& line : vertical)
      if (line.column == key) group.push_back(line);
    std::vector<char> dead(group.size(), 0);
    for (std::size_t s = 0; s < group.size(); ++s) {
      if (dead[s]) continue;
      CGrdLine& line = group[s];
      const bool across = line.IsHorizontal(), down = line.IsVertical();
      if (across && down) continue;
      if (across != down && line.row >= 0 && line.column >= 0) {
        for (std::size_t r = s + 1; r < group.size(); ++r)
          if (!dead[r] && line.CanJoin(group[r])) dead[r] = 1;
      }
      output.push_back(line);
      const long long behind = earlier + static_cast<long long>(s) + 1;
      const auto percent = static_cast<int>(behind * 100 / total);
      if ((percents.empty() ? 0 : percents.back()) != percent) percents.push_back(percent);
    }
    earlier += static_cast<long long>(group.size());
  }
}

// Columns as the parse makes them, row after row: chains of touching
// segments whose look changes often (so a column holds many lines at once),
// with gaps, points, the two lines of double borders, segments drawn upwards,
// repeated or out of row order (so that a segment may join more than one
// line), slanted ones, ones of no cell and ends on the edges of the index's
// buckets.
CGrdLineArray RandomColumns(std::mt19937& random, int rows, int columns) {
  const double jitter[] = {0, 0, 0, 1e-15, -1e-15, 1.0 / 1024.0};
  const char* styles[] = {"CONTINUOUS", "DASHED"};
  CGrdLineArray list;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (random() % 9 == 0) continue;  // a gap
      for (int line = random() % 5 == 0 ? 2 : 1; line > 0; --line) {
        const double x = column + (line == 2 ? 0.25 : 0.0);
        const int at = random() % 8 == 0 ? static_cast<int>(random() % rows) : row;
        double top = -at + jitter[random() % 6], bottom = -at - 1 + jitter[random() % 6];
        if (random() % 10 == 0) std::swap(top, bottom);
        if (random() % 15 == 0) bottom = top;
        CGrdLine segment = Line(x, top, x, bottom, static_cast<int>(random() % 3), styles[random() % 2], xlThin,
                                random() % 20 == 0 ? -1 : row, column);
        if (random() % 30 == 0) segment.end.x += 1.0;
        list.push_back(segment);
        if (random() % 12 == 0) list.push_back(segment);
      }
    }
  }
  return list;
}

TEST(BorderLineMerge, ColumnsJoinedAsTheyComeGiveTheWholeListsLinesAndSteps) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 60; ++round) {
    const int rows = 1 + static_cast<int>(random() % 80), columns = 1 + static_cast<int>(random() % 4);
    CGrdLineArray vertical = RandomColumns(random, rows, columns);
    if (vertical.empty()) continue;
    CGrdLineArray expected;
    std::vector<int> expectedPercents;
    PlainColumns(vertical, expected, expectedPercents);

    CGrdLineArray horizontal, actual;
    const std::vector<int> percents = MergeWithBar(actual, horizontal, vertical);

    ASSERT_EQ(actual.size(), expected.size()) << "round " << round;
    for (std::size_t i = 0; i < actual.size(); ++i) ASSERT_TRUE(actual[i] == expected[i]) << "round " << round << " line " << i;
    ASSERT_EQ(percents, expectedPercents) << "round " << round;
  }
}

// A tall column keeps more lines than the joiner's small pieces hold: lines
// kept across its pieces go out as the whole list's.
TEST(BorderLineMerge, TallColumnGivesTheWholeListsLines) {
  std::mt19937 random(20261216);
  CGrdLineArray vertical = RandomColumns(random, 1500, 1);
  CGrdLineArray expected;
  std::vector<int> expectedPercents;
  PlainColumns(vertical, expected, expectedPercents);
  ASSERT_GT(expected.size(), 1100U);

  CGrdLineArray horizontal, actual;
  MergeWithBar(actual, horizontal, vertical);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) ASSERT_TRUE(actual[i] == expected[i]) << "line " << i;
}

TEST(BorderLineMerge, RowOfTouchingSegmentsBecomesOneLine) {
  CGrdLineArray horizontal, vertical, output;
  for (int j = 0; j < 100; ++j) horizontal.push_back(Line(j, 0, j + 1, 0));
  for (int i = 0; i < 100; ++i) vertical.push_back(Line(0, -i, 0, -i - 1, 0, "CONTINUOUS", xlThin, i, 0));
  CGridora::MergeBorderSegments(output, horizontal, vertical, nullptr);
  ASSERT_EQ(output.size(), 2u);
  EXPECT_EQ(gridora::testing::SortedSegments(output),
            gridora::testing::Sorted({{0, 0, 100, 0, "CONTINUOUS", 0}, {0, 0, 0, -100, "CONTINUOUS", 0}}));
}

// The bar moves once per line that goes out, by the segments of the list
// behind it: the rows from the last, each from its last segment, then the
// columns.
TEST(BorderLineMerge, BarMovesByTheSegmentsEachLineLeavesBehind) {
  CGrdLineArray horizontal = {Line(0, 0, 1, 0), Line(1, 0, 2, 0),  // row 0: one line
                              Line(0, -1, 1, -1, 0, "CONTINUOUS", xlThin, 1),
                              Line(5, -1, 6, -1, 0, "CONTINUOUS", xlThin, 1)};
  CGrdLineArray vertical = {Line(0, 0, 0, -1)};
  CGrdLineArray output;
  const std::vector<int> percents = MergeWithBar(output, horizontal, vertical);
  // Five segments: row 1's two lines leave 1 and 2 of the four horizontal
  // ones behind them, row 0's joined line 3, the column all five.
  EXPECT_EQ(percents, (std::vector<int>{20, 40, 60, 100}));
  ASSERT_EQ(output.size(), 4u);
  EXPECT_EQ(output[0].start.x, 5);
  EXPECT_EQ(output[1].start.x, 0);
  EXPECT_EQ(output[2].end.x, 2);
  EXPECT_EQ(output[3].end.y, -1);
}

}  // namespace
