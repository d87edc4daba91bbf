#pragma once
// One imported table: its rows, the drawing shapes over its area with their
// text boxes, and the import options it is drawn with.
#include <memory>
#include <string>
#include <vector>

#include "cad/model/gridora_row.h"
#include "cad/model/gridora_setup.h"
#include "cad/model/grd_cell.h"
#include "cad/model/grd_shape.h"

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

  std::string rangeAddress;
  std::string sheetName;
  std::string workbookPath;
  std::vector<CGridoraRow> rows;
  std::vector<std::unique_ptr<CGrdShape>> shapes;
  std::vector<CGrdCell> shapeTexts;
  GridoraSetup setup;
};
