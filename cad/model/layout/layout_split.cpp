// SplitRowsToColumns: rows that would fall below the height picked by the
// user move, as whole rows, into further pieces side by side.
#include <cmath>
#include <cstddef>

#include "cad/model/table/gridora.h"
#include "cad/model/util/uti_func.h"

namespace {

void SetDrawBottomEdge(CGridoraRow& row) {
  for (CGrdCell& cell : row.cells) cell.EditLook().Borders().drawBottomEdge = 1;
}

void MoveRow(CGridoraRow& row, double dx, double dy) {
  for (CGrdCell& cell : row.cells) {
    cell.SetLeft(cell.GetLeft() + dx);
    cell.SetTop(cell.GetTop() + dy);
  }
}

}  // namespace

// The piece of a row follows from its bottom: it stays in the current piece
// while (top + height + offset) / H stays below the next piece index. A new
// piece is always the next one, and the first row never leaves the first
// piece, so a row taller than a piece gets a piece of its own and the piece
// index grows by at most one per row, however small H is.
void CGridora::SplitTable() {
  const GridoraSetup* options = GetCurrentSetup();
  if (options == nullptr || options->splitRowsToColumns == 0) return;
  const DPoint3d& first = options->firstSplitCorner;
  const DPoint3d& second = options->secondSplitCorner;
  if (CUtiFunc::IsEqual(first.x, second.x) || CUtiFunc::IsEqual(first.y, second.y)) return;
  const double scale = options->GetScaleFactor();
  const double step = std::fabs(second.x - first.x) / scale;
  const double pieceHeight = std::fabs(second.y - first.y) / scale;
  if (!(pieceHeight > 0.0) || !std::isfinite(pieceHeight) || !std::isfinite(step)) return;

  double piece = 0.0;   // index of the current piece
  double offset = 0.0;  // moves the current piece's first row to the piece's top
  bool placedRow = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].cells.empty()) continue;
    const CGrdCell& lead = rows[i].cells.front();
    const double reached = std::trunc((lead.GetTop() + lead.GetHeight() + offset) / pieceHeight);
    if (placedRow && reached > piece) {
      piece += 1.0;
      offset = piece * pieceHeight - lead.GetTop();
      SetDrawBottomEdge(rows[i - 1]);
    }
    MoveRow(rows[i], piece * step, offset - piece * pieceHeight);
    placedRow = true;
  }
}
