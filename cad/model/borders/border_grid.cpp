// The compact grid of the border parse (border_grid.h).
#include "cad/model/borders/border_grid.h"

#include <bit>
#include <functional>

#include "cad/model/util/excel_address.h"
#include "cad/model/table/grd_cell.h"

namespace gridora::borders {

namespace {

// Equal to the bit: a copy of the cell's own value, whatever its sign or kind.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// One borderless look, built on first use, that every None cell points to.
const CGrdBorders& NoBorders() {
  static const CGrdBorders none;
  return none;
}

}  // namespace

// The address is parsed only to set hasAddress; the row and column it yields are discarded.
BorderCell BorderCell::Of(const CGrdCell& cell) {
  int row = 0, column = 0;
  return BorderCell{&cell.GetBorders(), cell.GetLeft(), cell.GetTop(), cell.GetWidth(), cell.GetHeight(),
                    ExcelUtils::ParseCellAddress(cell.GetAddress(), row, column) != 0};
}

BorderCell BorderCell::None() { return BorderCell{&NoBorders()}; }

// An edge with no index gives kNoBorderKind instead of reading outside the borders.
int BorderCell::GetBorderKind(int excelEdge) const {
  const int index = CGrdBorders::IndexOfEdge(excelEdge);
  if (index < 0) return kNoBorderKind;
  return (*borders)[index].Kind();
}

// Equal looks have equal fields, and equal style names the same storage.
std::size_t BorderGrid::LookHash::operator()(const CGrdBorders& look) const {
  // Each value is mixed in as hash * 1000003 ^ value, covering every edge's fields and the
  // bottom-edge flag; the style name enters by its storage address, so equal names hash alike only
  // when they share storage.
  std::size_t hash = look.drawBottomEdge;
  const auto mix = [&hash](std::size_t value) { hash = hash * 1000003u ^ value; };
  for (const CGrdBorder& border : look.borders) {
    mix(static_cast<std::uint32_t>(border.color));
    mix(static_cast<std::uint32_t>(border.dgnWeight));
    mix(static_cast<std::uint32_t>(border.lineStyle));
    mix(static_cast<std::uint32_t>(border.weight));
    mix(std::hash<const void*>()(border.dgnStyleName.data()));
    // The style number fills the low byte and the priority sits above it, mixed in as one value.
    mix(static_cast<std::uint8_t>(border.dgnStyleNumber) | std::size_t{border.priority} << 8);
  }
  return hash;
}

void BorderGrid::AddRow(const std::vector<CGrdCell>& cells) {
  Row& row = rows_.emplace_back();
  // Room for the sentinel column's cell.
  row.cells.reserve(cells.size() + 1);
  for (const CGrdCell& cell : cells) {
    const BorderCell read = BorderCell::Of(cell);
    // The grid keeps an interned look and a place, not the CGrdCell, so the row's cells can be
    // freed after this.
    Append(row, cell.GetBorders(), Place{read.left, read.top, read.width, read.height}, read.hasAddress);
  }
}

void BorderGrid::AddSentinels() {
  if (rows_.empty()) return;
  // The zero-width cell at each row's end takes the last cell's right border as its left one, so
  // the table's right edge is drawn like any other left edge.
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    Row& row = rows_[r];
    if (row.cells.empty()) continue;
    const BorderCell last = At(r, row.cells.size() - 1);
    CGrdBorders look;
    look[kBorderLeft] = last.GetBorders()[kBorderRight];
    Append(row, look, Place{last.left + last.width, last.top, 0, last.height}, false);
  }
  Row sentinel;
  // The bottom row repeats the last row's columns with height 0, each cell carrying the cell
  // above's bottom border as its top.
  const std::size_t aboveRow = rows_.size() - 1;
  sentinel.cells.reserve(rows_.back().cells.size());
  for (std::size_t c = 0; c < rows_.back().cells.size(); ++c) {
    const BorderCell above = At(aboveRow, c);
    CGrdBorders look;
    look[kBorderTop] = above.GetBorders()[kBorderBottom];
    Append(sentinel, look, Place{above.left, above.top + above.height, above.width, 0}, false);
  }
  rows_.push_back(std::move(sentinel));
}

BorderCell BorderGrid::At(std::size_t row, std::size_t column) const {
  const Row& cells = rows_[row];
  const std::uint32_t code = cells.cells[column];
  // A shared row rebuilds the place from its own top and height and the column's left and width;
  // other rows read their stored copy.
  const Place place = cells.shared ? SharedPlace(cells, column) : cells.own[column];
  return BorderCell{&looks_[code & ~kAddressBit], place.left, place.top, place.width, place.height,
                    (code & kAddressBit) != 0};
}

void BorderGrid::Append(Row& row, const CGrdBorders& look, const Place& place, bool hasAddress) {
  const std::size_t column = row.cells.size();
  // The first cell sets the row's top and height, which every later cell must match for the row to
  // stay shared.
  if (column == 0) {
    row.top = place.top;
    row.height = place.height;
  }
  // At the first cell that does not fit, the row stops being shared and the places of the earlier
  // cells are written out, so own lines up with cells from then on.
  if (row.shared && !Shares(row, column, place)) {
    row.shared = false;
    row.own.reserve(row.cells.capacity());
    for (std::size_t c = 0; c < column; ++c) row.own.push_back(SharedPlace(row, c));
  }
  if (!row.shared) row.own.push_back(place);
  // The look's number with the top bit added when the address parses, so look numbers must stay
  // below 2^31.
  row.cells.push_back(Intern(look) | (hasAddress ? kAddressBit : 0));
}

// A column met for the first time takes the place's left and width.
bool BorderGrid::Shares(const Row& row, std::size_t column, const Place& place) {
  // Columns are shared across rows: if row 0 sets column 2 to left 40 and width 20, a later row
  // stays shared only if its third cell also has left 40 and width 20, bit for bit.
  if (!Same(place.top, row.top) || !Same(place.height, row.height)) return false;
  if (column == columns_.size()) {
    columns_.push_back(Column{place.left, place.width});
    return true;
  }
  return Same(place.left, columns_[column].left) && Same(place.width, columns_[column].width);
}

BorderGrid::Place BorderGrid::SharedPlace(const Row& row, std::size_t column) const {
  return Place{columns_[column].left, row.top, columns_[column].width, row.height};
}

std::uint32_t BorderGrid::Intern(const CGrdBorders& look) {
  // A neighbour repeating the last look returns without hashing.
  if (!looks_.empty() && looks_[last_] == look) return last_;
  // An equal look already stored keeps its number; a new one is numbered looks_.size() before it
  // is pushed.
  const auto [at, added] = lookIndex_.try_emplace(look, static_cast<std::uint32_t>(looks_.size()));
  if (added) looks_.push_back(look);
  last_ = at->second;
  return last_;
}

}  // namespace gridora::borders
