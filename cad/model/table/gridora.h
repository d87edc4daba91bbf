#pragma once
// One imported table: its rows, the drawing shapes over its area with their
// text boxes, and the import options it is drawn with.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/borders/border_grid.h"
#include "cad/model/table/gridora_row.h"
#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/grd_cell.h"
#include "cad/model/table/grd_line.h"
#include "cad/model/shapes/grd_shape.h"
#include "platform/cad/completion_bar.h"

class CGridora {
 public:
  CGridora() = default;
  // Clears the current setup, whatever table it points into, then frees the
  // table with its shapes.
  ~CGridora();
  // A table owns its shapes and its setup may be the current one: it is
  // neither copied nor moved; owners hold it by pointer.
  CGridora(const CGridora&) = delete;
  CGridora& operator=(const CGridora&) = delete;

  // Empties the table and resets its setup.
  void Clear();

  int GetRowCount() const { return static_cast<int>(rows.size()); }
  // Cells of the first row; 0 without rows.
  int GetColumnCount() const;

  // Takes ownership of a shape.
  void AddShape(std::unique_ptr<CGrdShape> shape) { shapes.push_back(std::move(shape)); }

  // Rows, then shape texts. The strings, shapes and setup are not archived;
  // a failed load leaves the table as it was.
  void Serialize(CArchive& ar);

  // Layout passes, run in place before the table is drawn. They read the
  // current setup (the table's own one when none is current).
  void ResolveMergedCells();
  void ApplyMergeAreas();
  void ChangeColumnWidths(const std::string& widths);
  void ChangeColumnWidths(const std::vector<double>& widths);
  void ChangeRowHeights(const std::string& heights);
  // `smallest` > 0 sets both text margins from it.
  void ChangeRowHeights(const std::vector<double>& heights, double smallest);
  void ChangeFontHeights(const std::string& sizes);
  void ScaleColumns(const std::vector<double>& factors);
  void ScaleRows(const std::vector<double>& factors);
  void SplitTable();

  // Border resolution: appends the border segments of the table to `output`
  // and leaves a sentinel column and row in the table. 1, or 0 for a table
  // without rows or with an empty first row. `bar` may be null.
  int ParseBorders(CGrdLineArray& output, MSDialogP bar);
  // The same lines handed one by one to `take`, with `start(count)` called
  // once they are all joined; each part of them is freed once handed on.
  int ParseBorders(MSDialogP bar, const std::function<void(std::size_t)>& start,
                   const std::function<void(const CGrdLine&)>& take);
  // The same from the grid of the table's rows, which is freed once the
  // segments are made; the rows are not read.
  int ParseBorders(gridora::borders::BorderGrid grid, MSDialogP bar,
                   const std::function<void(std::size_t)>& start,
                   const std::function<void(const CGrdLine&)>& take) const;
  // Appends the segments of one cell's left and top edges (and its bottom
  // edge when flagged); the neighbours are empty cells where there are none.
  void BuildBorderSegments(CGrdLineArray& horizontal, CGrdLineArray& vertical, int row,
                           int column, const CGrdCell& cell, const CGrdCell& left,
                           const CGrdCell& right, const CGrdCell& upper,
                           const CGrdCell& lower) const;
  void BuildBorderSegments(CGrdLineArray& horizontal, CGrdLineArray& vertical, int row,
                           int column, const gridora::borders::BorderCell& cell,
                           const gridora::borders::BorderCell& left,
                           const gridora::borders::BorderCell& right,
                           const gridora::borders::BorderCell& upper,
                           const gridora::borders::BorderCell& lower) const;
  // Whether the neighbour's facing border wins over the cell's own one of the
  // same priority.
  static bool PreferLeftNeighbourBorder(const gridora::borders::BorderCell& cell,
                                        const gridora::borders::BorderCell& left);
  static bool PreferUpperNeighbourBorder(const gridora::borders::BorderCell& cell,
                                         const gridora::borders::BorderCell& upper);
  // Joins touching collinear segments of one look and moves everything into
  // `output`, emptying both lists. Always 1.
  static int MergeBorderSegments(CGrdLineArray& output, CGrdLineArray& horizontal,
                                 CGrdLineArray& vertical, MSDialogP bar);

  std::string rangeAddress;
  std::string sheetName;
  std::string workbookPath;
  std::vector<CGridoraRow> rows;
  std::vector<std::unique_ptr<CGrdShape>> shapes;
  std::vector<CGrdCell> shapeTexts;
  GridoraSetup setup;
};
