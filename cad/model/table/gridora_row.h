#pragma once
// One row of a table: its cells in column order.
#include <vector>

#include "cad/model/table/grd_cell.h"

class CGridoraRow {
 public:
  // Count of cells, then each cell.
  void Serialize(CArchive& ar);

  int GetCellCount() const { return static_cast<int>(cells.size()); }

  bool operator==(const CGridoraRow&) const = default;

  std::vector<CGrdCell> cells;
};
