#include "cad/model/table/gridora_row.h"

#include "platform/archive/archive.h"

void CGridoraRow::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(cells.size());
    for (CGrdCell& cell : cells) cell.Serialize(ar);
    return;
  }
  // Read into fresh cells so that a short stream leaves this row as it was;
  // cells are added as they are read, so a lying count ends with the stream.
  const std::size_t count = ar.ReadCount();
  std::vector<CGrdCell> loaded;
  for (std::size_t i = 0; i < count; ++i) loaded.emplace_back().Serialize(ar);
  cells = std::move(loaded);
}
