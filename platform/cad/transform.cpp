/*
 * Builds and applies 3x4 affine transforms whose first three columns hold the matrix part and
 * whose fourth holds the translation, so a point maps to M p + t. Apply evaluates M p + t for one
 * point, and Compose packs a RotMatrix and a translation back into a Transform. Multiplying and
 * inverting split a transform into its matrix and translation, work on each with the RotMatrix
 * functions, then recombine them with Compose.
 */
#include "platform/cad/transform.h"

#include "platform/cad/rotmatrix.h"

namespace {

constexpr int kTranslationColumn = 3;

DPoint3d Apply(const Transform& t, const DPoint3d& p) {
  const auto& m = t.form3d;
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][kTranslationColumn],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][kTranslationColumn],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][kTranslationColumn]};
}

Transform Compose(const RotMatrix& matrix, const DPoint3d& translation) {
  Transform t;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) t.form3d[row][col] = matrix.form3d[row][col];
  t.form3d[0][kTranslationColumn] = translation.x;
  t.form3d[1][kTranslationColumn] = translation.y;
  t.form3d[2][kTranslationColumn] = translation.z;
  return t;
}

}  // namespace

void mdlTMatrix_getIdentity(Transform* transform) { *transform = Transform{}; }

void mdlTMatrix_fromRMatrix(Transform* transform, const RotMatrix* matrix) {
  *transform = Compose(*matrix, DPoint3d{});
}

void mdlTMatrix_getMatrix(RotMatrix* matrix, const Transform* transform) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) matrix->form3d[row][col] = transform->form3d[row][col];
}

void mdlTMatrix_scale(Transform* out, const Transform* in, double xScale, double yScale,
                      double zScale) {
  const double scale[3] = {xScale, yScale, zScale};
  Transform result = *in;
  // Multiplies column col by scale[col], which gives M x diag(scale). Column 3 is never touched,
  // so the translation stays. Working on a copy lets out and in be the same transform.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) result.form3d[row][col] *= scale[col];
  *out = result;
}

void mdlTMatrix_setTranslation(Transform* transform, const DPoint3d* translation) {
  transform->form3d[0][kTranslationColumn] = translation->x;
  transform->form3d[1][kTranslationColumn] = translation->y;
  transform->form3d[2][kTranslationColumn] = translation->z;
}

void mdlTMatrix_getTranslation(DPoint3d* translation, const Transform* transform) {
  *translation = {transform->form3d[0][kTranslationColumn],
                  transform->form3d[1][kTranslationColumn],
                  transform->form3d[2][kTranslationColumn]};
}

// The translation is origin minus the matrix applied to origin, so M origin + t = origin. For a
// quarter turn about z taking (x, y) to (-y, x) and origin (1, 0, 0), moved is (0, 1, 0) and the
// translation is (1, -1, 0).
void mdlTMatrix_setOrigin(Transform* transform, const DPoint3d* origin) {
  RotMatrix matrix;
  mdlTMatrix_getMatrix(&matrix, transform);
  DPoint3d moved = *origin;
  mdlRMatrix_multiplyPoint(&moved, &matrix);
  const DPoint3d translation{origin->x - moved.x, origin->y - moved.y, origin->z - moved.z};
  mdlTMatrix_setTranslation(transform, &translation);
}

void mdlTMatrix_multiply(Transform* product, const Transform* first, const Transform* second) {
  RotMatrix a, b, ab;
  mdlTMatrix_getMatrix(&a, first);
  mdlTMatrix_getMatrix(&b, second);
  mdlRMatrix_multiply(&ab, &a, &b);
  DPoint3d translation;
  mdlTMatrix_getTranslation(&translation, second);
  // The product's translation is first applied to second's translation, A t2 + t1. Every input is
  // read into locals before *product is written, which is why product may alias either input.
  translation = Apply(*first, translation);
  *product = Compose(ab, translation);
}

void mdlTMatrix_transformPoint(DPoint3d* point, const Transform* transform) {
  *point = Apply(*transform, *point);
}

void mdlTMatrix_transformPointArray(DPoint3d* points, const Transform* transform, int count) {
  for (int i = 0; i < count; ++i) points[i] = Apply(*transform, points[i]);
}

int mdlTMatrix_getInverse(Transform* inverse, const Transform* transform) {
  RotMatrix matrix, inverted;
  mdlTMatrix_getMatrix(&matrix, transform);
  if (mdlRMatrix_invert(&inverted, &matrix) != SUCCESS) return ERROR;
  DPoint3d translation;
  mdlTMatrix_getTranslation(&translation, transform);
  // The inverse maps q to M^-1 q - M^-1 t, so a pure translation by (2, 0, 0) inverts to one by
  // (-2, 0, 0).
  mdlRMatrix_multiplyPoint(&translation, &inverted);
  *inverse = Compose(inverted, DPoint3d{-translation.x, -translation.y, -translation.z});
  return SUCCESS;
}
