#pragma once
// Small tables for the tests of the layout passes, the border resolution and
// the table writer: grid cells as the receiver fills them from Excel (absolute
// addresses, geometry in points), borders as Excel reports them, fills, and
// shapes that record their output.
#include <memory>
#include <string>

#include "cad/model/table/excel_enums.h"
#include "cad/model/table/gridora.h"
#include "cad/model/util/excel_address.h"
#include "platform/cad/geometry.h"

namespace gridora::testing {

// "$A$1" for row 0, column 0.
inline std::string CellAddress(int row, int column) {
  return ExcelUtils::GetCellAddress(row + 1, column + 1);
}

// A cell of a grid of w x h cells whose top-left corner is at (left, top):
// not merged, no text, the borders of a fresh cell, an 8-point Arial 6 wide.
inline CGrdCell GridCell(int row, int column, double w = 40, double h = 20, double left = 0,
                         double top = 0) {
  CGrdCell cell;
  cell.SetAddress(CellAddress(row, column));
  cell.SetMergeArea(CellAddress(row, column));
  cell.SetLeft(left + column * w);
  cell.SetTop(top + row * h);
  cell.SetWidth(w);
  cell.SetHeight(h);
  cell.SetMergeWidth(w);
  cell.SetMergeHeight(h);
  cell.EditLook().Font().name = "Arial";
  cell.EditLook().Font().size = 8;
  cell.EditLook().Font().width = 6;
  return cell;
}

// A border as Excel reports it, with its DGN style derived.
inline CGrdBorder ExcelBorder(int lineStyle, int weight = xlThin, int color = 0) {
  CGrdBorder border;
  border.lineStyle = lineStyle;
  border.weight = weight;
  border.color = color;
  border.UpdateDgnStyle();
  return border;
}

inline CGrdBorder NoBorder() { return ExcelBorder(xlLineStyleNone); }

inline void SetBorder(CGrdCell& cell, int index, std::int32_t lineStyle,
                      std::int32_t weight = xlThin, std::int32_t color = 0) {
  cell.EditLook().Borders()[index] = ExcelBorder(lineStyle, weight, color);
}

inline void SetFill(CGrdCell& cell, std::int32_t rgb) { cell.EditLook().Interior().SetColor(6, rgb); }

// rows x columns grid cells of the given size, the table's top-left corner
// at (left, top); every cell with the text "x" and no borders.
inline void FillGrid(CGridora& table, int rows, int columns, double width = 10.0,
                     double height = 5.0, double left = 0.0, double top = 0.0) {
  table.rows.clear();
  for (int r = 0; r < rows; ++r) {
    CGridoraRow& row = table.rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      CGrdCell& cell = row.cells.emplace_back(GridCell(r, c, width, height, left, top));
      cell.SetText(u"x");
      for (int b = 0; b < kBorderCount; ++b) cell.EditLook().Borders()[b] = NoBorder();
    }
  }
}

inline CGrdCell& Cell(CGridora& table, int row, int column) {
  return table.rows.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(column));
}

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
