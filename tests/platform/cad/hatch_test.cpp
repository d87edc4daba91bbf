/*
 * Tests mdlPattern_hatch. Hatch lines must end on their boundary, stay inside it, run at the given
 * angle, and together cover the area at the given spacing. They must also take a template's
 * symbology, skip a hole, and be refused for bad spacing or an open boundary. The local helpers
 * work on closed polygons whose last point repeats the first: distance to a segment, being on the
 * boundary, even-odd insideness, area and perimeter.
 */
#include "platform/cad/hatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/geometry.h"
#include "tests/support/machine_fixture.h"

namespace {

// A point closer than this to an edge counts as on the boundary.
constexpr double kTolerance = 1e-9;

using Polygon = std::vector<DPoint3d>;

// Projects p onto the line through a and b and clamps t to [0,1] so the nearest point stays on the
// segment; the result is the distance from p to it.
double DistanceToSegment(const DPoint3d& p, const DPoint3d& a, const DPoint3d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Walks consecutive point pairs, so the closing edge is checked only when the polygon repeats its
// first point.
bool OnBoundary(const DPoint3d& p, const Polygon& polygon) {
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
    if (DistanceToSegment(p, polygon[i], polygon[i + 1]) < kTolerance) return true;
  return false;
}

// Even-odd rule; points on the boundary count as inside.
bool Inside(const DPoint3d& p, const Polygon& polygon) {
  // Boundary points are settled first because the ray test may count a point on an edge either
  // way.
  if (OnBoundary(p, polygon)) return true;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const DPoint3d& a = polygon[i];
    const DPoint3d& b = polygon[i + 1];
    // An edge toggles the state when it straddles p's y and crosses to the right of p; the
    // half-open comparison counts a vertex lying on the ray only once.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

double PolygonArea(const Polygon& polygon) {
  // The shoelace sum gives twice the signed area; taking the absolute value makes either winding
  // positive, for example 12 for a 4-by-3 rectangle.
  double twice = 0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
    twice += polygon[i].x * polygon[i + 1].y - polygon[i + 1].x * polygon[i].y;
  return std::fabs(twice) / 2;
}

double Perimeter(const Polygon& polygon) {
  double length = 0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
    length += std::hypot(polygon[i + 1].x - polygon[i].x, polygon[i + 1].y - polygon[i].y);
  return length;
}

class HatchTest : public gridora::testing::MachineTest {
 protected:
  // The shape closes the given points itself, so el.points repeats the first point even for an
  // open input such as the triangle.
  MSElementDescr* Boundary(const Polygon& points) {
    MSElement shape;
    EXPECT_EQ(mdlShape_create(&shape, nullptr, points.data(), int(points.size()), FILL_NONE), SUCCESS);
    MSElementDescr* descr = nullptr;
    mdlElmdscr_new(&descr, nullptr, &shape);
    return descr;
  }
};

TEST_F(HatchTest, HatchLinesLieInsideTheirBoundaryAndCoverIt) {
  struct Case {
    const char* name;
    Polygon boundary;
  };
  const Case boundaries[] = {
      {"cell rectangle", {{0, 0, 0}, {40, 0, 0}, {40, -15, 0}, {0, -15, 0}, {0, 0, 0}}},
      {"triangle", {{0, 0, 0}, {30, 5, 0}, {10, 25, 0}}},
      {"concave L", {{0, 0, 0}, {20, 0, 0}, {20, 5, 0}, {5, 5, 0}, {5, 20, 0}, {0, 20, 0}}},
      {"vertex on a hatch line", {{0, 0, 0}, {10, 10, 0}, {0, 20, 0}, {-10, 10, 0}}},
  };
  const double angles[] = {0, M_PI / 6, M_PI / 4, M_PI / 2, 3 * M_PI / 4, -M_PI / 3};
  const double spacing = 0.5;
  for (const Case& c : boundaries) {
    for (double angle : angles) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << angle);
      MSElementDescr* boundary = Boundary(c.boundary);
      // The closed points serve both as the reference polygon and, through their first point, as
      // the hatch origin.
      const Polygon& closed = boundary->el.points;
      MSElementDescr* hatch = nullptr;
      ASSERT_EQ(mdlPattern_hatch(&hatch, boundary, nullptr, nullptr, angle, spacing, 0, 0,
                                 &closed.front()),
                SUCCESS);
      double length = 0;
      for (const auto& line : hatch->components) {
        ASSERT_EQ(line->el.type, LINE_ELM);
        const DPoint3d& a = line->el.points[0];
        const DPoint3d& b = line->el.points[1];
        // Both ends lie on the boundary, and points a quarter, a half and three quarters along lie
        // inside, including for the concave L.
        EXPECT_TRUE(OnBoundary(a, closed) && OnBoundary(b, closed));
        for (double t : {0.25, 0.5, 0.75})
          EXPECT_TRUE(Inside({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0}, closed));
        // A line may run either way, so its direction need only differ from the angle by a
        // multiple of pi.
        EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x) - angle,
                    std::round((std::atan2(b.y - a.y, b.x - a.x) - angle) / M_PI) * M_PI, 1e-9);
        length += std::hypot(b.x - a.x, b.y - a.y);
      }
      // Lines `spacing` apart cover the area up to a strip along the boundary.
      EXPECT_NEAR(length * spacing, PolygonArea(closed), Perimeter(closed) * spacing);
      mdlElmdscr_freeAll(&hatch);
      mdlElmdscr_freeAll(&boundary);
    }
  }
}

TEST_F(HatchTest, LinesTakeTheTemplateSymbologyAndSkipHoles) {
  MSElementDescr* boundary = Boundary({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  MSElementDescr* hole = Boundary({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}});
  MSElement templ;
  const DPoint3d ends[2] = {{0, 0, 0}, {1, 0, 0}};
  mdlLine_create(&templ, nullptr, ends);
  templ.color = 12;
  templ.weight = 2;
  templ.style = 1;
  templ.level = 65;
  MSElementDescr* hatch = nullptr;
  // With origin y 0.5 and spacing 1 the lines sit at half-integer y, so none runs along the
  // square's edges or the hole's edges at y 4 and 6.
  const DPoint3d origin{0, 0.5, 0};
  ASSERT_EQ(mdlPattern_hatch(&hatch, boundary, hole, &templ, 0, 1, 0, 0, &origin), SUCCESS);
  ASSERT_EQ(hatch->components.size(), 12u);  // y = 0.5 .. 9.5; y = 4.5 and 5.5 cut in two
  for (const auto& line : hatch->components) {
    EXPECT_EQ(line->el.color, 12u);
    EXPECT_EQ(line->el.weight, 2u);
    EXPECT_EQ(line->el.style, 1);
    EXPECT_EQ(line->el.level, 65u);
    const double y = line->el.points[0].y;
    const double x0 = std::min(line->el.points[0].x, line->el.points[1].x);
    const double x1 = std::max(line->el.points[0].x, line->el.points[1].x);
    // A line spanning x = 5 between y 4 and 6 would pass through the hole.
    EXPECT_FALSE(y > 4 && y < 6 && x0 < 5 && x1 > 5) << "crosses the hole at y " << y;
  }
  mdlElmdscr_freeAll(&hatch);
  mdlElmdscr_freeAll(&hole);
  mdlElmdscr_freeAll(&boundary);
}

TEST_F(HatchTest, RefusesWhatCannotBeHatched) {
  MSElementDescr* boundary = Boundary({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  MSElementDescr* hatch = nullptr;
  // Zero, negative and 1e-9 spacings are all refused.
  EXPECT_EQ(mdlPattern_hatch(&hatch, boundary, nullptr, nullptr, 0, 0, 0, 0, nullptr), ERROR);
  EXPECT_EQ(mdlPattern_hatch(&hatch, boundary, nullptr, nullptr, 0, -1, 0, 0, nullptr), ERROR);
  EXPECT_EQ(mdlPattern_hatch(&hatch, boundary, nullptr, nullptr, 0, 1e-9, 0, 0, nullptr), ERROR);
  MSElement line;
  const DPoint3d ends[2] = {{0, 0, 0}, {1, 0, 0}};
  mdlLine_create(&line, nullptr, ends);
  MSElementDescr* open = nullptr;
  mdlElmdscr_new(&open, nullptr, &line);
  // A single line is not a closed boundary, so it cannot be hatched.
  EXPECT_EQ(mdlPattern_hatch(&hatch, open, nullptr, nullptr, 0, 1, 0, 0, nullptr), ERROR);
  // After every refusal the output descriptor is still null.
  EXPECT_EQ(hatch, nullptr);
  mdlElmdscr_freeAll(&open);
  mdlElmdscr_freeAll(&boundary);
}

}  // namespace
