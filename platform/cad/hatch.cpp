/*
 * Fills a closed boundary with parallel hatch lines. Shapes and ellipses of the boundary and holes
 * go into one list of closed polygons, with each ellipse approximated by 72 chords. For each line
 * at a multiple of the spacing across the polygons' extent, its crossings with every edge are
 * sorted along the line and paired off. The first and second crossings, the third and fourth, and
 * so on, bound the segments that become line elements. Since boundary and holes are not told
 * apart, a hole's span falls between pairs and is left out.
 */
#include "platform/cad/hatch.h"

#include <algorithm>
#include <cmath>

#include "platform/cad/cells.h"
#include "platform/cad/design_model.h"
#include "platform/cad/geometry.h"

namespace {

constexpr int kEllipseSegments = 72;
constexpr double kMinSegment = 1e-9;

using Polygon = std::vector<DPoint3d>;

Polygon EllipsePolygon(const MSElement& el) {
  Polygon polygon;
  // i runs to kEllipseSegments inclusive, so the last point repeats the first at angle 2π and the
  // polygon closes.
  for (int i = 0; i <= kEllipseSegments; ++i) {
    const double a = 2 * M_PI * i / kEllipseSegments;
    const DPoint3d v = plat::cad::detail::Rotate(
        el.rotation, {el.primaryAxis * std::cos(a), el.secondaryAxis * std::sin(a), 0});
    polygon.push_back({el.origin.x + v.x, el.origin.y + v.y, el.origin.z + v.z});
  }
  return polygon;
}

void CollectPolygons(const MSElementDescr* tree, std::vector<Polygon>& polygons) {
  if (!tree) return;
  plat::cad::detail::ForEachElement(*tree, [&](const MSElement& el) {
    // Four points is the smallest closed shape, a triangle with its first point repeated; other
    // element types, arcs included, add nothing.
    if (el.type == SHAPE_ELM && el.points.size() >= 4) polygons.push_back(el.points);
    if (el.type == ELLIPSE_ELM) polygons.push_back(EllipsePolygon(el));
  });
}

// z is ignored, so hatching works on the projection onto the XY plane.
double Dot(const DPoint3d& a, const DPoint3d& b) { return a.x * b.x + a.y * b.y; }
DPoint3d Minus(const DPoint3d& a, const DPoint3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Where the hatch line at offset s crosses the polygons, as (position along
// the line, point). An edge counts when its ends lie on different sides
// (one side strictly positive), so a vertex on the line is counted once.
std::vector<std::pair<double, DPoint3d>> Crossings(const std::vector<Polygon>& polygons,
                                                   const DPoint3d& origin, const DPoint3d& dir,
                                                   const DPoint3d& normal, double s) {
  std::vector<std::pair<double, DPoint3d>> hits;
  for (const Polygon& polygon : polygons) {
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
      const DPoint3d& p = polygon[i];
      const DPoint3d& q = polygon[i + 1];
      const double sp = Dot(Minus(p, origin), normal) - s;
      const double sq = Dot(Minus(q, origin), normal) - s;
      if ((sp > 0) == (sq > 0)) continue;
      // sp and sq differ in sign here, so sp - sq is never zero.
      const double t = sp / (sp - sq);
      const DPoint3d hit{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
      hits.emplace_back(Dot(Minus(hit, origin), dir), hit);
    }
  }
  std::sort(hits.begin(), hits.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return hits;
}

void AppendSegment(MSElementDescr& cell, const MSElement* templ, const DPoint3d& a,
                   const DPoint3d& b) {
  const DPoint3d points[2] = {a, b};
  MSElement line;
  if (mdlLine_create(&line, templ, points) == SUCCESS) mdlElmdscr_appendElement(&cell, &line);
}

}  // namespace

int mdlPattern_hatch(MSElementDescr** out, const MSElementDescr* boundary,
                     const MSElementDescr* holes, const MSElement* templ, double angle,
                     double spacing, int, int, const DPoint3d* origin) {
  std::vector<Polygon> polygons;
  CollectPolygons(boundary, polygons);
  if (!out || polygons.empty() || !(spacing > 0) || !std::isfinite(spacing) ||
      !std::isfinite(angle))
    return ERROR;
  CollectPolygons(holes, polygons);
  const DPoint3d dir{std::cos(angle), std::sin(angle), 0};
  const DPoint3d normal{-dir.y, dir.x, 0};
  const DPoint3d start = origin ? *origin : polygons.front().front();
  double low = INFINITY, high = -INFINITY;
  for (const Polygon& polygon : polygons)
    for (const DPoint3d& p : polygon) {
      low = std::min(low, Dot(Minus(p, start), normal));
      high = std::max(high, Dot(Minus(p, start), normal));
    }
  // Spacing 2 over offsets -3 to 5 gives first -1 and last 2: four lines, at -2, 0, 2 and 4.
  const double first = std::ceil(low / spacing), last = std::floor(high / spacing);
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > MAX_HATCH_LINES)
    return ERROR;
  MSElement header;
  mdlCell_create(&header, u"", nullptr, 0);
  if (templ) plat::cad::detail::ApplyCreationSymbology(header, templ);
  auto cell = std::make_unique<MSElementDescr>();
  cell->el = header;
  // When last is below first, no line is made and an empty cell is still returned with SUCCESS.
  for (double k = first; k <= last; ++k) {
    const auto hits = Crossings(polygons, start, dir, normal, k * spacing);
    // A leftover odd crossing gets no segment, and pieces no longer than kMinSegment are dropped.
    for (std::size_t i = 0; i + 1 < hits.size(); i += 2)
      if (hits[i + 1].first - hits[i].first > kMinSegment)
        AppendSegment(*cell, templ, hits[i].second, hits[i + 1].second);
  }
  *out = cell.release();
  return SUCCESS;
}
