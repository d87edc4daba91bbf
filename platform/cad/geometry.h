#pragma once
// Lines, line strings, shapes, ellipses and arcs: creation and extraction.
// New elements take the active level, colour, weight and line style
// (mdlParams_*), or the symbology and level of a template element when given.
// Coordinates are master units.
#include "platform/cad/elements.h"

// Maximum number of vertices of a line string or shape.
inline constexpr int MAX_VERTICES = 5000;

PLATFORM_API int mdlLine_create(MSElement* out, const MSElement* templ, const DPoint3d points[2]);
// 2 to MAX_VERTICES points.
PLATFORM_API int mdlLineString_create(MSElement* out, const MSElement* templ,
                                      const DPoint3d* points, int count);
// 3 to MAX_VERTICES points; the shape is closed (the first point is repeated at
// the end when the last differs). fillMode FILL_SOLID fills it in its colour.
PLATFORM_API int mdlShape_create(MSElement* out, const MSElement* templ, const DPoint3d* points,
                                 int count, int fillMode);
// Ellipse of two semi-axes about a centre; rotation null means the drawing plane.
PLATFORM_API int mdlEllipse_create(MSElement* out, const MSElement* templ, const DPoint3d* center,
                                   double primaryAxis, double secondaryAxis,
                                   const RotMatrix* rotation, int fillMode);
// Elliptic arc: angles in radians, counter-clockwise from the primary axis.
PLATFORM_API int mdlArc_create(MSElement* out, const MSElement* templ, const DPoint3d* center,
                               double primaryAxis, double secondaryAxis,
                               const RotMatrix* rotation, double startAngle, double sweepAngle);
// Circular arc from points[0] about the centre points[1], counter-clockwise to
// the direction of points[2]; the radius is the distance of points[0] from the
// centre. `axisRatio` 0 (or 1) means circular, else secondary = ratio x radius.
// The view number is accepted for compatibility and not used.
PLATFORM_API int mdlArc_createByCenter(MSElement* out, const MSElement* templ,
                                       const DPoint3d points[3], const RotMatrix* rotation,
                                       double axisRatio, int view);

// The points of a line, line string or shape. *count holds the buffer's
// capacity on entry and the number of points on return.
PLATFORM_API int mdlLinear_extract(DPoint3d* points, int* count, const MSElement* element,
                                   DgnModelRefP model);
PLATFORM_API int mdlEllipse_extract(double* primaryAxis, double* secondaryAxis,
                                    RotMatrix* rotation, DPoint3d* center,
                                    const MSElement* element);
// startEnd (may be null) receives the arc's start and end points.
PLATFORM_API int mdlArc_extract(DPoint3d startEnd[2], double* startAngle, double* sweepAngle,
                                double* primaryAxis, double* secondaryAxis, RotMatrix* rotation,
                                DPoint3d* center, const MSElement* element);
