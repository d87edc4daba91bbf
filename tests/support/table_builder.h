#pragma once
// Small tables for the tests of the table writer: grid cells with addresses,
// geometry, borders, fills and texts, and shapes that record their output.
#include <memory>
#include <string>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/gridora.h"
#include "common/column_letters.h"
#include "platform/cad/geometry.h"

namespace gridora::testing {

// "$A$1" for row 0, column 0.
inline std::string CellAddress(int row, int column) {
  return "$" + gridora::ColumnName(column + 1) + "$" + std::to_string(row + 1);
}

// A cell of a grid of w x h cells, not merged, with no text.
inline CGrdCell GridCell(int row, int column, double w = 40, double h = 20) {
  CGrdCell cell;
  cell.SetAddress(CellAddress(row, column));
  cell.SetMergeArea(CellAddress(row, column));
  cell.SetLeft(column * w);
  cell.SetTop(row * h);
  cell.SetWidth(w);
  cell.SetHeight(h);
  cell.SetMergeWidth(w);
  cell.SetMergeHeight(h);
  cell.GetFont().name = "Arial";
  cell.GetFont().size = 8;
  cell.GetFont().width = 6;
  return cell;
}

inline void SetBorder(CGrdCell& cell, int index, std::int32_t lineStyle,
                      std::int32_t weight = xlThin, std::int32_t color = 0) {
  CGrdBorder& border = cell.GetBorders()[index];
  border.lineStyle = lineStyle;
  border.weight = weight;
  border.color = color;
  border.UpdateDgnStyle();
}

inline void SetFill(CGrdCell& cell, std::int32_t rgb) { cell.GetInterior().SetColor(6, rgb); }

// A drawing shape that appends one ellipse and counts its calls.
class RecordingShape : public CGrdShape {
 public:
  int OutputToDgn(MSElementDescr* cell) override {
    ++calls;
    MSElement ellipse;
    const DPoint3d centre{5, -5, 0};
    mdlEllipse_create(&ellipse, nullptr, &centre, 3, 2, nullptr, FILL_NONE);
    return cell && mdlElmdscr_appendElement(cell, &ellipse) == SUCCESS ? 1 : 0;
  }
  int calls = 0;
};

}  // namespace gridora::testing
