/*
 * Tests the planar maths that drawing relies on: rotation matrices built from angles and read back
 * as angles, composition and inversion of rotation matrices and transforms, and placement
 * transforms made of rotation, scale and translation. It also covers view rotations, view updates
 * recorded in the transcript, and the nested current-transformation stack with its scope object.
 * The pure maths tests need no fixture, while the view and current-transformation tests run on the
 * machine fixture. Points are compared coordinate by coordinate within 1e-12.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/cad/currtrans.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/transform.h"
#include "platform/cad/transcript.h"
#include "platform/cad/views.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMathsTolerance = 1e-12;

void ExpectPoint(const DPoint3d& actual, const DPoint3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, kMathsTolerance);
  EXPECT_NEAR(actual.y, expected.y, kMathsTolerance);
  EXPECT_NEAR(actual.z, expected.z, kMathsTolerance);
}

TEST(CadRotMatrix, FromAngleRotatesCounterClockwiseAndToAngleReadsItBack) {
  struct Case {
    double radians;
    DPoint3d image;     // of (1, 0, 5)
    double readBack;    // toAngle result, in (-pi, pi]
  } cases[] = {
      {0, {1, 0, 5}, 0},
      {kPi / 2, {0, 1, 5}, kPi / 2},
      {kPi, {-1, 0, 5}, kPi},
      {-kPi / 6, {std::cos(kPi / 6), -0.5, 5}, -kPi / 6},
      {3 * kPi / 2, {0, -1, 5}, -kPi / 2},  // wraps into (-pi, pi]
      {30 * 3.1415926535897922 / 180, {std::cos(kPi / 6), 0.5, 5}, kPi / 6},
  };
  // Each angle turns (1, 0, 5) about the z axis and never changes z; the case converted from 30
  // degrees reads back as pi/6 within the tolerance.
  for (const auto& c : cases) {
    RotMatrix m;
    mdlRMatrix_fromAngle(&m, c.radians);
    DPoint3d p{1, 0, 5};
    mdlRMatrix_multiplyPoint(&p, &m);
    ExpectPoint(p, c.image);
    EXPECT_NEAR(mdlRMatrix_toAngle(&m), c.readBack, 1e-12) << c.radians;
  }
}

TEST(CadRotMatrix, MultiplyComposesAnglesAndInvertUndoes) {
  RotMatrix a, b, ab, identity, inverse, check;
  mdlRMatrix_fromAngle(&a, 0.3);
  mdlRMatrix_fromAngle(&b, 0.5);
  // Composing turns of 0.3 and 0.5 radians gives a turn of 0.8 radians.
  mdlRMatrix_multiply(&ab, &a, &b);
  EXPECT_NEAR(mdlRMatrix_toAngle(&ab), 0.8, kMathsTolerance);
  mdlRMatrix_multiply(&a, &a, &b);  // output may alias an input
  EXPECT_NEAR(mdlRMatrix_toAngle(&a), 0.8, kMathsTolerance);
  ASSERT_EQ(mdlRMatrix_invert(&inverse, &ab), SUCCESS);
  mdlRMatrix_multiply(&check, &inverse, &ab);
  mdlRMatrix_getIdentity(&identity);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(check.form3d[r][c], identity.form3d[r][c], kMathsTolerance);
  // The second row is twice the first, so the matrix is singular; invert must fail and leave the
  // output's entries as they were.
  RotMatrix singular{{{1, 0, 0}, {2, 0, 0}, {0, 0, 1}}};
  RotMatrix untouched{{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}};
  EXPECT_EQ(mdlRMatrix_invert(&untouched, &singular), ERROR);
  EXPECT_EQ(untouched.form3d[1][1], 7);
}

// The placement of a table: rotate, scale (s, s, 1), translate to the data point.
TEST(CadTMatrix, PlacementTransformComposesRotationScaleAndTranslation) {
  struct Case {
    double radians, scale;
    DPoint3d origin, local, expected;
  } cases[] = {
      {0, 1, {0, 0, 0}, {3, -4, 0}, {3, -4, 0}},
      {0, 2.5, {100, 200, 0}, {10, -20, 1}, {125, 150, 1}},  // z is not scaled
      {kPi / 2, 2, {10, 0, 0}, {1, 0, 0}, {10, 2, 0}},
      {kPi, 1, {0, 0, 7}, {1, 1, 1}, {-1, -1, 8}},
  };
  // Worked case: at scale 2.5 the local point (10, -20, 1) becomes (25, -50, 1), then moved by
  // (100, 200, 0) it becomes (125, 150, 1); at a quarter turn and scale 2, (1, 0, 0) turns to (0,
  // 1, 0), scales to (0, 2, 0) and moves to (10, 2, 0).
  for (const auto& c : cases) {
    RotMatrix rotation;
    mdlRMatrix_fromAngle(&rotation, c.radians);
    Transform t;
    mdlTMatrix_fromRMatrix(&t, &rotation);
    // Scale takes t as both output and input; the z factor of 1 leaves z unscaled.
    mdlTMatrix_scale(&t, &t, c.scale, c.scale, 1.0);
    mdlTMatrix_setTranslation(&t, &c.origin);
    DPoint3d p = c.local;
    mdlTMatrix_transformPoint(&p, &t);
    ExpectPoint(p, c.expected);
    DPoint3d translation;
    mdlTMatrix_getTranslation(&translation, &t);
    ExpectPoint(translation, c.origin);
  }
}

TEST(CadTMatrix, SetOriginMakesTheCentreTheFixedPoint) {
  RotMatrix rotation;
  mdlRMatrix_fromAngle(&rotation, kPi / 2);
  Transform t;
  mdlTMatrix_fromRMatrix(&t, &rotation);
  const DPoint3d centre{60, -45, 0};
  // setOrigin keeps the rotation but makes the centre the fixed point: (110, -45, 0), 50 to its
  // right, turns a quarter to (60, 5, 0), 50 above it.
  mdlTMatrix_setOrigin(&t, &centre);
  DPoint3d points[2] = {centre, {110, -45, 0}};
  mdlTMatrix_transformPointArray(points, &t, 2);
  ExpectPoint(points[0], centre);
  ExpectPoint(points[1], {60, 5, 0});
}

TEST(CadTMatrix, MultiplyAppliesTheSecondFirstAndInverseUndoes) {
  RotMatrix rotation;
  mdlRMatrix_fromAngle(&rotation, kPi / 2);
  Transform rotate, move, both, inverse, back;
  mdlTMatrix_fromRMatrix(&rotate, &rotation);
  mdlTMatrix_getIdentity(&move);
  const DPoint3d shift{5, 0, 0};
  mdlTMatrix_setTranslation(&move, &shift);
  mdlTMatrix_multiply(&both, &rotate, &move);  // move, then rotate
  DPoint3d p{1, 0, 0};
  mdlTMatrix_transformPoint(&p, &both);
  // Moved first to (6, 0, 0), the point is then turned a quarter to (0, 6, 0).
  ExpectPoint(p, {0, 6, 0});
  mdlTMatrix_scale(&both, &both, 2, 3, 4);
  // After the extra scale by (2, 3, 4) the transform can still be inverted, and the inverse times
  // the transform leaves any point where it was.
  ASSERT_EQ(mdlTMatrix_getInverse(&inverse, &both), SUCCESS);
  mdlTMatrix_multiply(&back, &inverse, &both);
  DPoint3d q{1.5, -2, 3};
  mdlTMatrix_transformPoint(&q, &back);
  ExpectPoint(q, {1.5, -2, 3});
  Transform flat;
  // A zero z scale flattens the transform, so getInverse fails and leaves the output, which still
  // holds move's x translation of 5.
  mdlTMatrix_scale(&flat, &both, 1, 1, 0);
  Transform untouched = move;
  EXPECT_EQ(mdlTMatrix_getInverse(&untouched, &flat), ERROR);
  EXPECT_EQ(untouched.form3d[0][3], 5);
}

class CadViewsTest : public gridora::testing::MachineTest {};

TEST_F(CadViewsTest, ViewRotationIsReadForOpenViewsOnly) {
  RotMatrix m{{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}};
  ASSERT_EQ(mdlRMatrix_fromView(&m, 0, true), SUCCESS);
  EXPECT_EQ(mdlRMatrix_toAngle(&m), 0);
  RotMatrix rotated;
  mdlRMatrix_fromAngle(&rotated, 0.25);
  ASSERT_EQ(mdlView_rotateToRMatrix(&rotated, 0), SUCCESS);
  ASSERT_EQ(mdlRMatrix_fromView(&m, 0, true), SUCCESS);
  EXPECT_NEAR(mdlRMatrix_toAngle(&m), 0.25, kMathsTolerance);
  RotMatrix untouched{{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}};
  // A negative view, closed view 3 and out-of-range view 8 are all rejected without writing the
  // output.
  for (int view : {-1, 3, 8}) EXPECT_EQ(mdlRMatrix_fromView(&untouched, view, true), ERROR);
  EXPECT_EQ(untouched.form3d[0][0], 9);
  RotMatrix skew{{{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}};
  // A sheared matrix is not a rotation, so the view refuses it.
  EXPECT_EQ(mdlView_rotateToRMatrix(&skew, 0), ERROR);
  EXPECT_EQ(mdlView_rotateToRMatrix(&rotated, 3), ERROR);  // closed
}

TEST_F(CadViewsTest, UpdatesAreRecordedForOpenViews) {
  ASSERT_TRUE(plat::cad::SetViewActive(2, true));
  ASSERT_TRUE(plat::cad::SetCurrentView(2));
  EXPECT_EQ(mdlView_getCurrent(), 2);
  EXPECT_EQ(mdlView_updateSingle(2), SUCCESS);
  EXPECT_EQ(mdlView_updateSingle(5), ERROR);
  EXPECT_EQ(mdlView_updateSingle(-1), ERROR);
  const bool some[MAX_VIEWS] = {false, false, true, false, false, true, false, false};
  // The mask marks views 2 and 5, and only open view 2 is recorded; the null mask below updates
  // every open view, here 0 and 2, so the transcript reads 2, 2, 0, 2 with the single update
  // first.
  EXPECT_EQ(mdlView_updateMulti(some, false, 0), SUCCESS);
  EXPECT_EQ(mdlView_updateMulti(nullptr, false, 0), SUCCESS);
  std::vector<int> redrawn;
  for (const auto& record : plat::cad::Transcript())
    if (record.kind == plat::cad::OutputKind::ViewUpdate) redrawn.push_back(record.number);
  EXPECT_EQ(redrawn, (std::vector<int>{2, 2, 0, 2}));
  // 8 is past the last view index, so both calls fail.
  EXPECT_FALSE(plat::cad::SetCurrentView(8));
  EXPECT_FALSE(plat::cad::SetViewActive(8, true));
}

}  // namespace

namespace {

class CadCurrTransTest : public gridora::testing::MachineTest {
 protected:
  DPoint3d Map(DPoint3d p) {
    mdlCurrTrans_transformPointArray(&p, &p, 1);
    return p;
  }
};

TEST_F(CadCurrTransTest, BeginAndEndSaveAndRestoreNestedTransformations) {
  mdlCurrTrans_begin();
  const DPoint3d shift{100, 0, 0};
  mdlCurrTrans_translateOrigin(&shift);
  ExpectPoint(Map({1, 2, 3}), {101, 2, 3});
  mdlCurrTrans_begin();
  mdlCurrTrans_scale(2);
  ExpectPoint(Map({1, 2, 3}), {102, 4, 6});  // scaled first, then moved
  // masterUnitsIdentity makes only the innermost level the identity, so the point is unchanged
  // while the depth stays 2 and the outer shift comes back after the end below.
  mdlCurrTrans_masterUnitsIdentity(0);
  ExpectPoint(Map({1, 2, 3}), {1, 2, 3});
  EXPECT_EQ(plat::cad::CurrTransDepth(), 2);
  mdlCurrTrans_end();
  ExpectPoint(Map({1, 2, 3}), {101, 2, 3});
  mdlCurrTrans_end();
  ExpectPoint(Map({1, 2, 3}), {1, 2, 3});
  mdlCurrTrans_end();  // unbalanced: ignored
  EXPECT_EQ(plat::cad::CurrTransDepth(), 0);
}

TEST_F(CadCurrTransTest, ScopeEndsItsTransformationOnEveryWayOut) {
  const DPoint3d shift{5, 0, 0};
  {
    const CurrTransScope outer;
    mdlCurrTrans_translateOrigin(&shift);
    // The throw unwinds the inner scope, which ends its level, so the depth returns to 1 and only
    // the shift of 5 remains: (1, 1, 1) maps to (6, 1, 1).
    EXPECT_THROW(
        {
          const CurrTransScope inner;
          mdlCurrTrans_scale(2);
          throw std::runtime_error("failed while drawing");
        },
        std::runtime_error);
    EXPECT_EQ(plat::cad::CurrTransDepth(), 1);
    ExpectPoint(Map({1, 1, 1}), {6, 1, 1});
  }
  EXPECT_EQ(plat::cad::CurrTransDepth(), 0);
  ExpectPoint(Map({1, 1, 1}), {1, 1, 1});
}

TEST_F(CadCurrTransTest, RotationAppliesToCallerCoordinates) {
  RotMatrix quarter;
  mdlRMatrix_fromAngle(&quarter, kPi / 2);
  mdlCurrTrans_begin();
  mdlCurrTrans_rotateByRMatrix(&quarter);
  DPoint3d points[2] = {{1, 0, 0}, {0, 2, 0}};
  DPoint3d out[2];
  // A quarter turn sends (1, 0, 0) to (0, 1, 0) and (0, 2, 0) to (-2, 0, 0).
  mdlCurrTrans_transformPointArray(out, points, 2);
  ExpectPoint(out[0], {0, 1, 0});
  ExpectPoint(out[1], {-2, 0, 0});
  mdlCurrTrans_end();
}

TEST_F(CadCurrTransTest, ResetForgetsOpenTransformations) {
  mdlCurrTrans_begin();
  mdlCurrTrans_scale(3);
  // Resetting the machine drops the open level without an end call.
  plat::ResetMachine(plat::CurrentMachine());
  EXPECT_EQ(plat::cad::CurrTransDepth(), 0);
  ExpectPoint(Map({1, 1, 1}), {1, 1, 1});
}

}  // namespace
