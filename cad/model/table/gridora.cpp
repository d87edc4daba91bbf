#include "cad/model/table/gridora.h"

#include "platform/archive/archive.h"

CGridora::~CGridora() {
  // The pointer may lead into this table or another; either way no setup
  // stays current once a table goes.
  SetCurrentSetup(nullptr);
}

void CGridora::Clear() {
  rows.clear();
  for (std::unique_ptr<CGrdShape>& shape : shapes) shape.reset();
  shapes.clear();
  shapeTexts.clear();
  setup.Reset();
  workbookPath.clear();
  sheetName.clear();
  rangeAddress.clear();
}

int CGridora::GetColumnCount() const {
  return rows.empty() ? 0 : rows.front().GetCellCount();
}

void CGridora::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(rows.size());
    for (CGridoraRow& row : rows) row.Serialize(ar);
    ar.WriteCount(shapeTexts.size());
    for (CGrdCell& cell : shapeTexts) cell.Serialize(ar);
    return;
  }
  // Items are added as they are read: a lying count ends with the stream,
  // and the table changes only once everything has been read.
  std::vector<CGridoraRow> loadedRows;
  for (std::size_t i = 0, count = ar.ReadCount(); i < count; ++i)
    loadedRows.emplace_back().Serialize(ar);
  std::vector<CGrdCell> loadedTexts;
  for (std::size_t i = 0, count = ar.ReadCount(); i < count; ++i)
    loadedTexts.emplace_back().Serialize(ar);
  rows = std::move(loadedRows);
  shapeTexts = std::move(loadedTexts);
}
