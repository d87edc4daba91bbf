#pragma once
// What the border parse reads of a table's cells, kept compactly: the text
// pass frees each row's cells once its texts are drawn, and the borders are
// drawn afterwards from this grid. Most cells of a table share a few border
// looks and their row's and column's geometry, so a cell is one number here.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/model/table/grd_borders.h"

class CGrdCell;

namespace gridora::borders {

// One cell as the border parse sees it.
struct BorderCell {
  const CGrdBorders* borders;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  // Whether the cell's address parses.
  bool hasAddress = false;

  // Reads a table cell, parsing its address.
  static BorderCell Of(const CGrdCell& cell);
  // A cell without borders, geometry or address.
  static BorderCell None();

  const CGrdBorders& GetBorders() const { return *borders; }
  // As CGrdCell::GetBorderKind.
  int GetBorderKind(int excelEdge) const;
  double GetLeft() const { return left; }
  double GetTop() const { return top; }
  double GetWidth() const { return width; }
  double GetHeight() const { return height; }
};

class BorderGrid {
 public:
  void Reserve(std::size_t rows) { rows_.reserve(rows); }
  // Appends a row of the table.
  void AddRow(const std::vector<CGrdCell>& cells);
  // A column of zero-width cells after each row, whose left edges are the
  // table's right edge, then a row below the last one, whose top edges are
  // its bottom edge.
  void AddSentinels();

  std::size_t RowCount() const { return rows_.size(); }
  std::size_t CellCount(std::size_t row) const { return rows_[row].cells.size(); }
  // The cell; valid while no cell is added.
  BorderCell At(std::size_t row, std::size_t column) const;

 private:
  struct Place {
    double left, top, width, height;
  };
  struct Column {
    double left, width;
  };
  struct Row {
    double top = 0;
    double height = 0;
    bool shared = true;
    // Per cell: the look's number, the top bit set when the address parses.
    std::vector<std::uint32_t> cells;
    // Each cell's geometry, only for a row that is not shared: one whose
    // cells do not all have the row's top and height and their columns' left
    // and width.
    std::vector<Place> own;
  };
  struct LookHash {
    std::size_t operator()(const CGrdBorders& look) const;
  };
  static constexpr std::uint32_t kAddressBit = 0x80000000u;

  void Append(Row& row, const CGrdBorders& look, const Place& place, bool hasAddress);
  bool Shares(const Row& row, std::size_t column, const Place& place);
  Place SharedPlace(const Row& row, std::size_t column) const;
  std::uint32_t Intern(const CGrdBorders& look);

  std::vector<CGrdBorders> looks_;
  // The look last interned: neighbours mostly share theirs.
  std::uint32_t last_ = 0;
  std::unordered_map<CGrdBorders, std::uint32_t, LookHash> lookIndex_;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
};

}  // namespace gridora::borders
