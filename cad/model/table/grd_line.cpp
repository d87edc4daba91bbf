#include "cad/model/table/grd_line.h"

namespace {

bool SamePoint(const DPoint3d& a, const DPoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

CGrdLine::CGrdLine(const CGrdBorder& border) {
  dgnStyleName = border.dgnStyleName;
  dgnStyleNumber = border.dgnStyleNumber;
  color = border.color;
  dgnWeight = border.dgnWeight;
  lineStyle = border.lineStyle;
  weight = border.weight;
}

// A new line's own priority is the default one. One pass over the fields:
// lines are copied several times each on their way to the drawing.
CGrdLine::CGrdLine(const CGrdLine& other)
    : CGrdBorder(other), start(other.start), end(other.end), row(other.row), column(other.column) {
  priority = 0;
}

CGrdLine& CGrdLine::operator=(const CGrdLine& other) {
  if (this == &other) return *this;
  const BYTE ownPriority = priority;
  CGrdBorder::operator=(other);
  priority = ownPriority;
  start = other.start;
  end = other.end;
  row = other.row;
  column = other.column;
  return *this;
}

bool CGrdLine::operator==(const CGrdLine& other) const {
  return CGrdBorder::operator==(other) && SamePoint(start, other.start) &&
         SamePoint(end, other.end) && row == other.row && column == other.column;
}
