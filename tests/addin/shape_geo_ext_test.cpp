// The list of shapes sent for one area: which geometry counts as one sent
// already.
#include <gtest/gtest.h>

#include "addin/shape_geo_ext.h"

namespace {

TEST(ShapeGeoExtArrayTest, FindMatchesBoxWithinToleranceAndTagsUnlessFlat) {
  CShapeGeoExtArray sent;
  EXPECT_EQ(sent.Find({10, 20, 30, 40, 7, 1}), -1);
  sent.Add({10, 20, 30, 40, 7, 1});   // a rectangle
  sent.Add({10, 20, 30, 0, 8, 9});    // a horizontal line
  sent.Add({10, 20, 30, 40, 11, 1});  // an oval of the rectangle's box
  struct Case {
    const char* what;
    CShapeGeoExt geometry;
    int expected;
  };
  const Case cases[] = {
      {"the same shape", {10, 20, 30, 40, 7, 1}, 0},
      {"a box off by less than the tolerance", {10 + 5e-7, 20, 30, 40 - 5e-7, 7, 1}, 0},
      {"a box off by more than the tolerance", {10, 20 + 2e-6, 30, 40, 7, 1}, -1},
      {"another shape of the same box", {10, 20, 30, 40, 11, 1}, 2},
      {"an unknown shape of the same box", {10, 20, 30, 40, 12, 1}, -1},
      {"the same id of another type", {10, 20, 30, 40, 7, 13}, -1},
      {"a flat box is matched by its box alone", {10, 20, 30, 0, 99, 99}, 1},
      {"a box without width is flat too", {10, 20, 0, 40, 1, 1}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(sent.Find(c.geometry), c.expected) << c.what;
}

}  // namespace
