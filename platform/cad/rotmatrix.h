#pragma once
// Rotation matrices of the CAD host (RotMatrix, row-major form3d[row][column]).
// Angles are in radians, counter-clockwise about the z axis.
#include "platform/cad/mdl_types.h"

PLATFORM_API void mdlRMatrix_getIdentity(RotMatrix* matrix);
// The rotation by `radians` about the z axis.
PLATFORM_API void mdlRMatrix_fromAngle(RotMatrix* matrix, double radians);
// The angle of the matrix's rotation about the z axis, in (-pi, pi].
PLATFORM_API double mdlRMatrix_toAngle(const RotMatrix* matrix);
// product := first x second (second applied first); product may be either input.
PLATFORM_API void mdlRMatrix_multiply(RotMatrix* product, const RotMatrix* first,
                                      const RotMatrix* second);
// point := matrix x point.
PLATFORM_API void mdlRMatrix_multiplyPoint(DPoint3d* point, const RotMatrix* matrix);
// inverse := the inverse of matrix; ERROR (inverse untouched) for a singular one.
PLATFORM_API int mdlRMatrix_invert(RotMatrix* inverse, const RotMatrix* matrix);
// The rotation of a view (0..7); ERROR (matrix untouched) for a view number out
// of range or a view that is not open. forceToUnit: the host's option to
// normalise the rows; view rotations here are kept orthonormal already.
PLATFORM_API int mdlRMatrix_fromView(RotMatrix* matrix, int view, bool forceToUnit);
