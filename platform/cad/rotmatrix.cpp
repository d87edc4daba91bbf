/*
 * Implements the host's 3x3 matrix calls on RotMatrix's row-major form3d array. Each result is
 * built in a local matrix and written to the output only at the end, so an output that is also an
 * input still reads the original values, and a failing invert or fromView leaves the output
 * untouched.
 */
#include "platform/cad/rotmatrix.h"

#include <cmath>

#include "platform/cad/views.h"

namespace {

// A determinant this small means the matrix collapses a direction.
constexpr double kSingular = 1e-14;

double Determinant(const double m[3][3]) {
  // Cofactor expansion along the first row.
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

void mdlRMatrix_getIdentity(RotMatrix* matrix) { *matrix = RotMatrix{}; }

void mdlRMatrix_fromAngle(RotMatrix* matrix, double radians) {
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  *matrix = RotMatrix{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

double mdlRMatrix_toAngle(const RotMatrix* matrix) {
  // Reads only the first column's x and y, so it gives the z rotation: fromAngle(1.0) yields 1.0
  // back, and the identity yields 0.
  return std::atan2(matrix->form3d[1][0], matrix->form3d[0][0]);
}

void mdlRMatrix_multiply(RotMatrix* product, const RotMatrix* first, const RotMatrix* second) {
  RotMatrix result;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += first->form3d[row][k] * second->form3d[k][col];
      result.form3d[row][col] = sum;
    }
  *product = result;
}

void mdlRMatrix_multiplyPoint(DPoint3d* point, const RotMatrix* matrix) {
  const double in[3] = {point->x, point->y, point->z};
  double out[3];
  for (int row = 0; row < 3; ++row)
    out[row] = matrix->form3d[row][0] * in[0] + matrix->form3d[row][1] * in[1] +
               matrix->form3d[row][2] * in[2];
  *point = DPoint3d{out[0], out[1], out[2]};
}

int mdlRMatrix_invert(RotMatrix* inverse, const RotMatrix* matrix) {
  const auto& m = matrix->form3d;
  const double det = Determinant(m);
  // An absolute threshold, not scaled to the size of the entries.
  if (std::fabs(det) < kSingular) return ERROR;
  RotMatrix result;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Cofactor of the transposed position, with the cyclic index trick.
      const int r1 = (col + 1) % 3, r2 = (col + 2) % 3;
      const int c1 = (row + 1) % 3, c2 = (row + 2) % 3;
      result.form3d[row][col] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  *inverse = result;
  return SUCCESS;
}

int mdlRMatrix_fromView(RotMatrix* matrix, int view, bool /*forceToUnit*/) {
  RotMatrix rotation;
  if (!plat::cad::GetViewRotation(view, rotation)) return ERROR;
  *matrix = rotation;
  return SUCCESS;
}
