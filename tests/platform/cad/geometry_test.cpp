/*
 * Tests geometry creation and extraction: arcs by centre, shapes, line strings, lines and
 * ellipses, point extraction from linear elements, and cell name, origin and range after a round
 * trip through the design file. Failed creation calls return ERROR and leave the output element as
 * it was.
 */
#include "platform/cad/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cad/cells.h"
#include "platform/cad/design_file.h"
#include "tests/support/machine_fixture.h"

namespace {

// Tolerance for the arc angles, which come from trigonometry rather than exact arithmetic.
constexpr double kEps = 1e-12;

class GeometryTest : public gridora::testing::MachineTest {};

TEST_F(GeometryTest, ArcByCenterRunsCounterClockwiseFromStartToEnd) {
  // The corner arcs of a rounded rectangle (R = 100, Y0 = 0, Y1 = -50, r = 10):
  // start point, corner centre, end point.
  struct Case {
    // Start point, centre and end point, with the expected start angle and sweep in radians.
    DPoint3d points[3];
    double start, sweep;
  };
  const Case cases[] = {
      {{{100, -10, 0}, {90, -10, 0}, {90, 0, 0}}, 0, M_PI / 2},
      {{{90, -50, 0}, {90, -40, 0}, {100, -40, 0}}, -M_PI / 2, M_PI / 2},
      {{{0, -40, 0}, {10, -40, 0}, {10, -50, 0}}, M_PI, M_PI / 2},
      {{{10, 0, 0}, {10, -10, 0}, {0, -10, 0}}, M_PI / 2, M_PI / 2},
  };
  for (const Case& c : cases) {
    MSElement arc;
    ASSERT_EQ(mdlArc_createByCenter(&arc, nullptr, c.points, nullptr, 0.0, -1), SUCCESS);
    double start = 0, sweep = 0, a = 0, b = 0;
    DPoint3d center, ends[2];
    ASSERT_EQ(mdlArc_extract(ends, &start, &sweep, &a, &b, nullptr, &center, &arc), SUCCESS);
    EXPECT_NEAR(start, c.start, kEps);
    EXPECT_NEAR(sweep, c.sweep, kEps);
    // Both axes equal the distance from start to centre, 10 in every case.
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(center, c.points[1]);
    EXPECT_NEAR(ends[1].x, c.points[2].x, 1e-9);
    EXPECT_NEAR(ends[1].y, c.points[2].y, 1e-9);
  }
  // The start point equals the centre, so the radius is zero and creation fails.
  const DPoint3d degenerate[3] = {{1, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  MSElement arc;
  EXPECT_EQ(mdlArc_createByCenter(&arc, nullptr, degenerate, nullptr, 0.0, -1), ERROR);
}

TEST_F(GeometryTest, ShapesCloseAndLinearElementsExtract) {
  const DPoint3d points[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  MSElement shape;
  ASSERT_EQ(mdlShape_create(&shape, nullptr, points, 4, FILL_SOLID), SUCCESS);
  // The shape closes itself: four points become five, the last repeating the first.
  ASSERT_EQ(shape.points.size(), 5u);
  EXPECT_EQ(shape.points.back(), points[0]);
  UInt32 fill = 99;
  EXPECT_EQ(mdlElement_getFillColor(&fill, &shape), SUCCESS);
  // Solid fill takes the element colour, overwriting the 99 set before.
  EXPECT_EQ(fill, shape.color);

  DPoint3d out[5];
  int count = 4;
  // count passes in the buffer capacity; 4 is less than the 5 points, so the call fails, and on
  // success it holds the number written.
  EXPECT_EQ(mdlLinear_extract(out, &count, &shape, nullptr), ERROR);  // buffer too small
  count = 5;
  ASSERT_EQ(mdlLinear_extract(out, &count, &shape, nullptr), SUCCESS);
  EXPECT_EQ(count, 5);

  MSElement other;
  // The unusual type marks the element, so it can be seen that the failed calls below leave it
  // untouched.
  other.type = 42;
  // Two points are too few for a shape, one is too few for a line string, and a NaN coordinate is
  // refused.
  EXPECT_EQ(mdlShape_create(&other, nullptr, points, 2, FILL_NONE), ERROR);
  EXPECT_EQ(mdlLineString_create(&other, nullptr, points, 1), ERROR);
  const DPoint3d bad[2] = {{0, 0, 0}, {NAN, 0, 0}};
  EXPECT_EQ(mdlLine_create(&other, nullptr, bad), ERROR);
  EXPECT_EQ(other.type, 42);

  MSElement ellipse;
  const DPoint3d center{5, 5, 0};
  ASSERT_EQ(mdlEllipse_create(&ellipse, nullptr, &center, 3, 2, nullptr, FILL_SOLID), SUCCESS);
  double a = 0, b = 0;
  ASSERT_EQ(mdlEllipse_extract(&a, &b, nullptr, nullptr, &ellipse), SUCCESS);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
  // A zero axis makes no ellipse.
  EXPECT_EQ(mdlEllipse_create(&ellipse, nullptr, &center, 0, 2, nullptr, FILL_NONE), ERROR);
}

TEST_F(GeometryTest, CellExtractGivesNameOriginAndRange) {
  MSElement cell;
  const DPoint3d origin{3, 4, 0};
  ASSERT_EQ(mdlCell_create(&cell, u"Cell_Gridora", &origin, FALSE), SUCCESS);
  MSElementDescr* descr = nullptr;
  mdlElmdscr_new(&descr, nullptr, &cell);
  const DPoint3d ends[2] = {{0, 0, 0}, {10, -5, 0}};
  MSElement line;
  mdlLine_create(&line, nullptr, ends);
  mdlElmdscr_appendElement(descr, &line);
  const UInt32 pos = mdlElmdscr_add(descr);
  mdlElmdscr_freeAll(&descr);
  MSElement read;
  ASSERT_EQ(mdlElement_read(&read, nullptr, pos), SUCCESS);
  DPoint3d o, shape[5];
  MSWChar name[5];
  // A name buffer of 5 holds four characters and the terminator, so the name comes back cut to
  // "Cell"; shape receives the range corners.
  ASSERT_EQ(mdlCell_extract(&o, shape, nullptr, nullptr, name, 5, &read), SUCCESS);
  EXPECT_EQ(o, origin);
  EXPECT_EQ(std::u16string(name), u"Cell");
  // The range spans the line's ends: (0,-5) is the low corner and (10,0) the high one.
  EXPECT_EQ(shape[0], (DPoint3d{0, -5, 0}));
  EXPECT_EQ(shape[2], (DPoint3d{10, 0, 0}));
  MSWChar full[64];
  ASSERT_EQ(mdlCell_extractName(full, 64, &read), SUCCESS);
  EXPECT_EQ(std::u16string(full), u"Cell_Gridora");
  // A line is not a cell header, so it has no name to extract.
  EXPECT_EQ(mdlCell_extractName(full, 64, &line), ERROR);
}

}  // namespace
