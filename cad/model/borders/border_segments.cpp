// The segments of one cell's edges: which of the two cells sharing an edge
// draws it, and how the ends of single and double lines meet the double
// lines of the edges around them.
#include <cstdint>

#include "cad/model/table/gridora.h"
#include "cad/model/layout/layout_support.h"

using gridora::borders::BorderCell;

namespace {

// A sum of three kinds above this holds at least two double borders.
constexpr int kTwoDoublesAbove = 7;

bool IsDouble(int kind) { return kind == kDoubleBorderKind; }

// Exactly one of three kinds is double.
bool OneDouble(int sum) { return sum == kDoubleBorderKind || sum == kDoubleBorderKind + 1; }

// Kinds of the borders around a cell's corners, taken before any owner step.
struct Kinds {
  int leftTop, leftBottom, upperLeft, upperRight, lowerLeft, rightTop;
  int left, right, top, bottom;
  int rightBottom;  // for the flagged bottom edge only
};

Kinds KindsAround(const BorderCell& cell, const BorderCell& left, const BorderCell& right,
                  const BorderCell& upper, const BorderCell& lower) {
  const auto kind = [](const BorderCell& of, int index) { return of.GetBorders()[index].Kind(); };
  Kinds k{};
  k.leftTop = kind(left, kBorderTop);
  k.leftBottom = kind(left, kBorderBottom);
  k.upperLeft = kind(upper, kBorderLeft);
  k.upperRight = kind(upper, kBorderRight);
  k.lowerLeft = kind(lower, kBorderLeft);
  k.rightTop = kind(right, kBorderTop);
  k.left = kind(cell, kBorderLeft);
  k.right = kind(cell, kBorderRight);
  k.top = kind(cell, kBorderTop);
  k.bottom = kind(cell, kBorderBottom);
  k.rightBottom = kind(right, kBorderBottom);
  return k;
}

// A neighbour's border of higher priority always wins; between equal
// priorities the preference test decides. A conditional format's border on
// the cell is never given up for a neighbour's plain one.
template <typename Prefer>
bool NeighbourWins(const CGrdBorder& own, const CGrdBorder& neighbour, Prefer prefer) {
  if (own.priority != neighbour.priority) return own.priority < neighbour.priority;
  return prefer();
}

// Appends segments with the keys of one cell: a single line takes the
// border's look, each line of a double border only its colour.
struct SegmentSink {
  CGrdLineArray& list;
  int row;
  int column;

  void AddSingle(const CGrdBorder& border, double x0, double y0, double x1, double y1) {
    Place(list.emplace_back(border), x0, y0, x1, y1);
  }
  void AddDoubleLine(const CGrdBorder& border, double x0, double y0, double x1, double y1) {
    CGrdLine& line = list.emplace_back();
    line.color = border.color;
    Place(line, x0, y0, x1, y1);
  }

 private:
  void Place(CGrdLine& line, double x0, double y0, double x1, double y1) const {
    line.start = DPoint3d{x0, y0, 0.0};
    line.end = DPoint3d{x1, y1, 0.0};
    line.row = row;
    line.column = column;
  }
};

// Vertical edge at x from y0 down to y1.
void AddLeftEdge(SegmentSink& sink, const CGrdBorder& border, const Kinds& k, double x, double y0,
                 double y1, double g2) {
  if (border.IsDoubleStyle()) {
    double outerStart = y0, outerEnd = y1, innerStart = y0, innerEnd = y1;
    if (IsDouble(k.leftTop)) outerStart = y0 - g2;
    else if (!IsDouble(k.upperLeft) && IsDouble(k.top)) outerStart = y0 + g2;
    if (IsDouble(k.leftBottom)) outerEnd = y1 + g2;
    else if (!IsDouble(k.lowerLeft) && IsDouble(k.bottom)) outerEnd = y1 - g2;
    if (IsDouble(k.top)) innerStart = y0 - g2;
    else if (IsDouble(k.leftTop) && !IsDouble(k.upperLeft)) innerStart = y0 + g2;
    if (IsDouble(k.bottom)) innerEnd = y1 + g2;
    else if (IsDouble(k.leftBottom) && !IsDouble(k.lowerLeft)) innerEnd = y1 - g2;
    sink.AddDoubleLine(border, x - g2, outerStart, x - g2, outerEnd);
    sink.AddDoubleLine(border, x + g2, innerStart, x + g2, innerEnd);
    return;
  }
  if (k.left == 0) return;
  const int s = k.leftTop + k.top + k.upperLeft;
  const int e = k.leftBottom + k.bottom + k.lowerLeft;
  double start = y0, end = y1;
  if (s > kTwoDoublesAbove) start = y0 - g2;
  else if (OneDouble(s) && !IsDouble(k.upperLeft)) start = y0 + g2;
  if (e > kTwoDoublesAbove) end = y1 + g2;
  else if (OneDouble(e) && !IsDouble(k.lowerLeft)) end = y1 - g2;
  sink.AddSingle(border, x, start, x, end);
}

// Horizontal edge at y from x0 to x1.
void AddTopEdge(SegmentSink& sink, const CGrdBorder& border, const Kinds& k, double y, double x0,
                double x1, double g2) {
  if (border.IsDoubleStyle()) {
    double upperStart = x0, upperEnd = x1, lowerStart = x0, lowerEnd = x1;
    if (IsDouble(k.upperLeft)) upperStart = x0 + g2;
    else if (!IsDouble(k.leftTop) && IsDouble(k.left)) upperStart = x0 - g2;
    if (IsDouble(k.upperRight)) upperEnd = x1 - g2;
    else if (!IsDouble(k.rightTop) && IsDouble(k.right)) upperEnd = x1 + g2;
    if (IsDouble(k.left)) lowerStart = x0 + g2;
    else if (!IsDouble(k.leftTop) && IsDouble(k.upperLeft)) lowerStart = x0 - g2;
    if (IsDouble(k.right)) lowerEnd = x1 - g2;
    else if (!IsDouble(k.rightTop) && IsDouble(k.upperRight)) lowerEnd = x1 + g2;
    sink.AddDoubleLine(border, upperStart, y + g2, upperEnd, y + g2);
    sink.AddDoubleLine(border, lowerStart, y - g2, lowerEnd, y - g2);
    return;
  }
  if (k.top == 0) return;
  const int s = k.leftTop + k.left + k.upperLeft;
  const int e = k.rightTop + k.right + k.upperRight;
  double start = x0, end = x1;
  if (s > kTwoDoublesAbove) start = x0 + g2;
  else if (OneDouble(s) && !IsDouble(k.leftTop)) start = x0 - g2;
  if (e > kTwoDoublesAbove) end = x1 - g2;
  else if (OneDouble(e) && !IsDouble(k.rightTop)) end = x1 + g2;
  sink.AddSingle(border, start, y, end, y);
}

// The bottom edge of the last row of a piece. Nothing is drawn below it, so
// its ends meet the cell's own double side edges as a top edge meets them
// with nothing above: the outer line reaches the outer side lines, the inner
// one stops at the inner side lines, and a line continuing a double bottom
// edge of the next cell runs straight on.
void AddBottomEdge(SegmentSink& sink, const CGrdBorder& border, const Kinds& k, double y,
                   double x0, double x1, double g2) {
  const bool leftDouble = IsDouble(k.left), rightDouble = IsDouble(k.right);
  const bool leftGoesOn = IsDouble(k.leftBottom);
  const bool rightGoesOn = IsDouble(k.rightBottom);
  if (border.IsDoubleStyle()) {
    const double innerStart = leftDouble ? x0 + g2 : x0;
    const double innerEnd = rightDouble ? x1 - g2 : x1;
    const double outerStart = (!leftGoesOn && leftDouble) ? x0 - g2 : x0;
    const double outerEnd = (!rightGoesOn && rightDouble) ? x1 + g2 : x1;
    sink.AddDoubleLine(border, innerStart, y + g2, innerEnd, y + g2);
    sink.AddDoubleLine(border, outerStart, y - g2, outerEnd, y - g2);
    return;
  }
  if (!border.HasStyle()) return;
  const int s = k.leftBottom + k.left;
  const int e = k.rightBottom + k.right;
  double start = x0, end = x1;
  if (s > kTwoDoublesAbove) start = x0 + g2;
  else if (OneDouble(s) && !leftGoesOn) start = x0 - g2;
  if (e > kTwoDoublesAbove) end = x1 - g2;
  else if (OneDouble(e) && !rightGoesOn) end = x1 + g2;
  sink.AddSingle(border, start, y, end, y);
}

}  // namespace

void CGridora::BuildBorderSegments(CGrdLineArray& horizontal, CGrdLineArray& vertical, int row,
                                   int column, const CGrdCell& cell, const CGrdCell& left,
                                   const CGrdCell& right, const CGrdCell& upper,
                                   const CGrdCell& lower) const {
  BuildBorderSegments(horizontal, vertical, row, column, BorderCell::Of(cell), BorderCell::Of(left),
                      BorderCell::Of(right), BorderCell::Of(upper), BorderCell::Of(lower));
}

void CGridora::BuildBorderSegments(CGrdLineArray& horizontal, CGrdLineArray& vertical, int row,
                                   int column, const BorderCell& cell, const BorderCell& left,
                                   const BorderCell& right, const BorderCell& upper,
                                   const BorderCell& lower) const {
  Kinds k = KindsAround(cell, left, right, upper, lower);
  const GridoraSetup* current = GetCurrentSetup();
  const std::uint32_t gap = static_cast<std::uint32_t>((current ? *current : setup).doubleLineGap);
  const double g2 = gap / 2.0;
  const CGrdBorders& own = cell.GetBorders();

  const CGrdBorder* leftBorder = &own[kBorderLeft];
  const CGrdBorder& leftFacing = left.GetBorders()[kBorderRight];
  if (column > 0 &&
      NeighbourWins(*leftBorder, leftFacing, [&] { return PreferLeftNeighbourBorder(cell, left); })) {
    leftBorder = &leftFacing;
    k.left = left.GetBorderKind(xlEdgeRight);
  }
  const double x0 = cell.GetLeft(), x1 = cell.GetLeft() + cell.GetWidth();
  const double y0 = -cell.GetTop(), y1 = -(cell.GetTop() + cell.GetHeight());
  SegmentSink verticalSink{vertical, row, column};
  AddLeftEdge(verticalSink, *leftBorder, k, x0, y0, y1, g2);

  const CGrdBorder* topBorder = &own[kBorderTop];
  const CGrdBorder& upperFacing = upper.GetBorders()[kBorderBottom];
  if (row > 0 &&
      NeighbourWins(*topBorder, upperFacing, [&] { return PreferUpperNeighbourBorder(cell, upper); })) {
    topBorder = &upperFacing;
    k.top = upper.GetBorderKind(xlEdgeBottom);
  }
  SegmentSink horizontalSink{horizontal, row, column};
  AddTopEdge(horizontalSink, *topBorder, k, y0, x0, x1, g2);
  if (own.drawBottomEdge) AddBottomEdge(horizontalSink, own[kBorderBottom], k, y1, x0, x1, g2);
}
