/*
 * Maps Excel edge numbers to the fixed border indexes and archives all six borders in index order.
 */
#include "cad/model/table/grd_borders.h"

#include "platform/archive/archive.h"

// Callers must check for -1 before indexing, because operator[] does no range check.
int CGrdBorders::IndexOfEdge(int excelEdge) {
  switch (excelEdge) {
    case xlDiagonalDown: return kBorderDiagonalDown;
    case xlDiagonalUp: return kBorderDiagonalUp;
    case xlEdgeTop: return kBorderTop;
    case xlEdgeBottom: return kBorderBottom;
    case xlEdgeLeft: return kBorderLeft;
    case xlEdgeRight: return kBorderRight;
    default: return -1;
  }
}

void CGrdBorders::Serialize(CArchive& ar) {
  for (CGrdBorder& border : borders) border.Serialize(ar);
}

void CGrdBorders::Store(CArchive& ar) const {
  for (const CGrdBorder& border : borders) border.Store(ar);
}
