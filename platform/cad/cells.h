#pragma once
// Cells: a named header whose components are the cell's elements.
#include "platform/cad/elements.h"

// A cell header named `name` (at most MAX_CELLNAME_LENGTH units). Without an
// origin the cell's origin is (0, 0, 0); rotation identity, scale (1, 1, 1).
inline constexpr int MAX_CELLNAME_LENGTH = 511;
PLATFORM_API int mdlCell_create(MSElement* out, const MSWChar* name, const DPoint3d* origin,
                                BoolInt pointCell);
// Any out argument may be null. `shape` receives the five points of the cell's
// range rectangle (x-y plane) when the cell is in the active model, else its
// origin five times. The name is cut to nameBufferSize - 1 units.
PLATFORM_API int mdlCell_extract(DPoint3d* origin, DPoint3d shape[5], RotMatrix* rotation,
                                 DPoint3d* scale, MSWChar* name, int nameBufferSize,
                                 const MSElement* cell);
PLATFORM_API int mdlCell_extractName(MSWChar* name, int bufferSize, const MSElement* cell);
