// Border resolution of a table: sentinels turn the table's right and bottom
// edges into left and top edges of extra cells, every cell gives the segments
// of its left and top edges, and the segments are joined.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "cad/model/borders/column_joins.h"
#include "cad/model/borders/row_joins.h"
#include "cad/model/table/gridora.h"
#include "cad/model/layout/layout_support.h"

namespace {

constexpr long long kParseFullPercent = 100;

constexpr char kParsingText[] = "Parsing the borders:";
constexpr char kParseProgressText[] = "Processing the borders:";

// A column of zero-width cells after each row: their left edges are the
// table's right edge. A full row grows by exactly one cell: doubling a row of
// large cells would map and unmap fresh memory for every row.
void AddSentinelColumn(std::vector<CGridoraRow>& rows) {
  for (CGridoraRow& row : rows) {
    if (row.cells.empty()) continue;
    if (row.cells.size() == row.cells.capacity()) row.cells.reserve(row.cells.size() + 1);
    const CGrdCell& last = row.cells.back();
    CGrdCell sentinel;
    sentinel.EditLook().Borders()[kBorderLeft] = last.GetBorders()[kBorderRight];
    sentinel.SetLeft(last.GetLeft() + last.GetWidth());
    sentinel.SetTop(last.GetTop());
    sentinel.SetHeight(last.GetHeight());
    row.cells.push_back(std::move(sentinel));
  }
}

// A row below the last one: its top edges are the table's bottom edge.
void AddSentinelRow(std::vector<CGridoraRow>& rows) {
  CGridoraRow sentinelRow;
  sentinelRow.cells.reserve(rows.back().cells.size());
  for (const CGrdCell& above : rows.back().cells) {
    CGrdCell sentinel;
    sentinel.EditLook().Borders()[kBorderTop] = above.GetBorders()[kBorderBottom];
    sentinel.SetLeft(above.GetLeft());
    sentinel.SetTop(above.GetTop() + above.GetHeight());
    sentinel.SetWidth(above.GetWidth());
    sentinelRow.cells.push_back(std::move(sentinel));
  }
  rows.push_back(std::move(sentinelRow));
}

using gridora::borders::BorderCell;
using gridora::borders::BorderGrid;

// The cell, or none past the grid's rows and the row's cells.
BorderCell CellAt(const BorderGrid& grid, std::size_t row, std::size_t column) {
  if (row >= grid.RowCount() || column >= grid.CellCount(row)) return BorderCell::None();
  return grid.At(row, column);
}

// The neighbour's facing border wins when it is double and the cell's is
// not, when it is heavier, or at equal weight when it is continuous and the
// cell's is not.
bool NeighbourLooksStronger(const CGrdBorder& own, const CGrdBorder& neighbour) {
  if (neighbour.lineStyle == xlDouble && own.lineStyle != xlDouble) return true;
  const auto ownWeight = static_cast<std::uint32_t>(own.dgnWeight);
  const auto neighbourWeight = static_cast<std::uint32_t>(neighbour.dgnWeight);
  if (ownWeight < neighbourWeight) return true;
  return ownWeight == neighbourWeight && neighbour.lineStyle == xlContinuous &&
         own.lineStyle != xlContinuous;
}

}  // namespace

int CGrdCell::GetBorderKind(int excelEdge) const {
  const int index = CGrdBorders::IndexOfEdge(excelEdge);
  if (index < 0) return kNoBorderKind;
  return GetBorders()[index].Kind();
}

// Only cells whose addresses parse (read when the grid was made) give way to
// a neighbour whose look is stronger.
bool CGridora::PreferLeftNeighbourBorder(const BorderCell& cell, const BorderCell& left) {
  return NeighbourLooksStronger(cell.GetBorders()[kBorderLeft], left.GetBorders()[kBorderRight]) &&
         cell.hasAddress && left.hasAddress;
}

bool CGridora::PreferUpperNeighbourBorder(const BorderCell& cell, const BorderCell& upper) {
  return NeighbourLooksStronger(cell.GetBorders()[kBorderTop], upper.GetBorders()[kBorderBottom]) &&
         cell.hasAddress && upper.hasAddress;
}

int CGridora::ParseBorders(CGrdLineArray& output, MSDialogP bar) {
  return ParseBorders(
      bar, [&](std::size_t count) { output.reserve(output.size() + count); },
      [&](const CGrdLine& line) { output.push_back(line); });
}

// The grid is read before the sentinels are added to the rows, which keep
// them as before.
int CGridora::ParseBorders(MSDialogP bar, const std::function<void(std::size_t)>& start,
                           const std::function<void(const CGrdLine&)>& take) {
  BorderGrid grid;
  grid.Reserve(rows.size() + 1);
  for (const CGridoraRow& row : rows) grid.AddRow(row.cells);
  if (!rows.empty() && !rows.front().cells.empty()) {
    AddSentinelColumn(rows);
    AddSentinelRow(rows);
  }
  return ParseBorders(std::move(grid), bar, start, take);
}

int CGridora::ParseBorders(BorderGrid grid, MSDialogP bar, const std::function<void(std::size_t)>& start,
                           const std::function<void(const CGrdLine&)>& take) const {
  const std::size_t rowCount = grid.RowCount();
  const std::size_t columnCount = rowCount == 0 ? 0 : grid.CellCount(0);
  if (rowCount == 0 || columnCount == 0) return 0;
  grid.AddSentinels();

  const long long total = static_cast<long long>(rowCount + 1) * static_cast<long long>(columnCount + 1);
  // A row's segments are joined as soon as the row is made: the horizontal
  // ones into the row's lines, the vertical ones into their columns' lines.
  CGrdLineArray rowSegments, rowVertical;
  gridora::borders::RowJoins rowJoins;
  gridora::borders::ColumnJoins columnJoins;
  const BorderCell none = BorderCell::None();
  gridora::layout::BarProgress progress(bar, kParsingText);
  long long done = 0;
  for (std::size_t r = 0; r < grid.RowCount(); ++r) {
    rowSegments.clear();
    rowVertical.clear();
    for (std::size_t c = 0; c < grid.CellCount(r); ++c) {
      const BorderCell left = c > 0 ? grid.At(r, c - 1) : none;
      const BorderCell upper = r > 0 ? CellAt(grid, r - 1, c) : none;
      BuildBorderSegments(rowSegments, rowVertical, static_cast<int>(r), static_cast<int>(c), grid.At(r, c),
                          left, CellAt(grid, r, c + 1), upper, CellAt(grid, r + 1, c));
      progress.Show(++done * kParseFullPercent / total);
    }
    rowJoins.AddRun(rowSegments);
    columnJoins.Add(rowVertical);
  }
  // Nothing after the segments reads the cells.
  grid = BorderGrid();
  if (bar) mdlDialog_updateCompletionBar(bar, kParseProgressText, 0);
  gridora::borders::FinishJoin(rowJoins, columnJoins, bar, start, take);
  return 1;
}
