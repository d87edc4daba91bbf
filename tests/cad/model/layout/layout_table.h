#pragma once
// Small tables for the tests of the layout passes and the border resolution:
// a grid of cells as the receiver fills them from Excel, with absolute
// addresses, geometry in points and no borders.
#include <string>

#include "cad/model/util/excel_address.h"
#include "cad/model/table/gridora.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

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

// rows x columns cells of the given size, the table's top-left corner at
// (left, top); every cell unmerged, with a text and no borders.
inline void FillGrid(CGridora& table, int rows, int columns, double width = 10.0,
                     double height = 5.0, double left = 0.0, double top = 0.0) {
  table.rows.clear();
  for (int r = 0; r < rows; ++r) {
    CGridoraRow& row = table.rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      CGrdCell& cell = row.cells.emplace_back();
      const std::string address = ExcelUtils::GetCellAddress(r + 1, c + 1);
      cell.SetAddress(address);
      cell.SetMergeArea(address);
      cell.SetLeft(left + c * width);
      cell.SetTop(top + r * height);
      cell.SetWidth(width);
      cell.SetHeight(height);
      cell.SetMergeWidth(width);
      cell.SetMergeHeight(height);
      cell.SetText(u"x");
      for (int b = 0; b < kBorderCount; ++b) cell.GetBorders()[b] = NoBorder();
    }
  }
}

inline CGrdCell& Cell(CGridora& table, int row, int column) {
  return table.rows.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(column));
}

// A fresh machine and one table whose setup is the current one, as during
// the output of a table.
class TableTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetCurrentSetup(&table.setup);
  }
  void TearDown() override {
    SetCurrentSetup(nullptr);
    MachineTest::TearDown();
  }
  GridoraSetup& Options() { return table.setup; }

  CGridora table;
};

}  // namespace gridora::testing
