#pragma once
// Affine transforms of the CAD host (Transform: the 3x3 part in columns 0-2,
// the translation in column 3). A point p maps to M p + t.
#include "platform/cad/mdl_types.h"

PLATFORM_API void mdlTMatrix_getIdentity(Transform* transform);
// The rotation as a transform without translation.
PLATFORM_API void mdlTMatrix_fromRMatrix(Transform* transform, const RotMatrix* matrix);
PLATFORM_API void mdlTMatrix_getMatrix(RotMatrix* matrix, const Transform* transform);
// out := in x scale(x, y, z): the scale applies before the input's matrix; the
// translation stays. out may be in.
PLATFORM_API void mdlTMatrix_scale(Transform* out, const Transform* in, double xScale,
                                   double yScale, double zScale);
PLATFORM_API void mdlTMatrix_setTranslation(Transform* transform, const DPoint3d* translation);
PLATFORM_API void mdlTMatrix_getTranslation(DPoint3d* translation, const Transform* transform);
// Sets the translation so that `origin` is the fixed point of the matrix part
// (a rotation about that point).
PLATFORM_API void mdlTMatrix_setOrigin(Transform* transform, const DPoint3d* origin);
// product := first x second (second applied first); product may be either input.
PLATFORM_API void mdlTMatrix_multiply(Transform* product, const Transform* first,
                                      const Transform* second);
PLATFORM_API void mdlTMatrix_transformPoint(DPoint3d* point, const Transform* transform);
PLATFORM_API void mdlTMatrix_transformPointArray(DPoint3d* points, const Transform* transform,
                                                 int count);
// inverse := the inverse; ERROR (inverse untouched) for a singular transform.
PLATFORM_API int mdlTMatrix_getInverse(Transform* inverse, const Transform* transform);
