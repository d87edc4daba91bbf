#pragma once
// Hatching: parallel lines clipped to a closed boundary.
#include "platform/cad/element_descr.h"

// Upper bound of hatch lines per call; a spacing that would need more fails.
inline constexpr int MAX_HATCH_LINES = 20000;

// Hatches the boundary (a shape, or a cell / descriptor whose shapes are
// boundaries) minus the holes (may be null) with lines at `angle` (radians),
// `spacing` apart, through `origin` (null: the boundary's first point). The
// result is a new anonymous cell (*out) holding one line element per hatch
// segment, each with the template element's colour, weight, style and level.
// ERROR when the boundary has no closed element or spacing is not positive.
// The view number and option are accepted for compatibility and not used.
PLATFORM_API int mdlPattern_hatch(MSElementDescr** out, const MSElementDescr* boundary,
                                  const MSElementDescr* holes, const MSElement* templ,
                                  double angle, double spacing, int view, int option,
                                  const DPoint3d* origin);
