#pragma once
// The six borders of a cell, in a fixed order, and the draw-bottom-edge flag.
#include <array>
#include <cstddef>

#include "cad/model/table/grd_border.h"

// Indexes of the six borders.
inline constexpr int kBorderDiagonalDown = 0;
inline constexpr int kBorderDiagonalUp = 1;
inline constexpr int kBorderTop = 2;
inline constexpr int kBorderBottom = 3;
inline constexpr int kBorderLeft = 4;
inline constexpr int kBorderRight = 5;
inline constexpr int kBorderCount = 6;

class CGrdBorders {
 public:
  // The index of an Excel edge number (xlDiagonalDown .. xlEdgeRight); -1 for
  // any other number.
  static int IndexOfEdge(int excelEdge);

  CGrdBorder& operator[](int index) { return borders[static_cast<std::size_t>(index)]; }
  const CGrdBorder& operator[](int index) const {
    return borders[static_cast<std::size_t>(index)];
  }

  // The six borders in index order; the flag is not archived.
  void Serialize(CArchive& ar);
  void Store(CArchive& ar) const;

  bool operator==(const CGrdBorders&) const = default;

  std::array<CGrdBorder, kBorderCount> borders;
  // Set on the row above each split of SplitRowsToColumns: the bottom edge is
  // drawn from this cell.
  BYTE drawBottomEdge = 0;
};
