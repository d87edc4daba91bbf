/*
 * Base shape behaviour: a table mapping Office dash styles to DGN line style names and numbers,
 * and a helper that builds a rotation transform with its origin set to the given centre and
 * applies it to an element.
 */
#include "cad/model/shapes/grd_shape.h"

#include "cad/model/util/model_helpers.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/rotmatrix.h"
#include "platform/cad/transform.h"

namespace {

struct DashStyleRow {
  const char* name;
  std::int32_t number;
};

// Indexed by Office dash style 1 to 8.
constexpr DashStyleRow kDashStyles[kDashLast + 1] = {
    {nullptr, 0},      {"CONTINUOUS", 0}, {"DOT", 1},     {"DOT", 1},     {"DASHED", 3},
    {"DASHDOT", 4},    {"DIVIDE", 6},     {"DASHED", 3},  {"DASHDOT", 4},
};

}  // namespace

int CGrdShape::OutputToDgn(MSElementDescr* /*descriptor*/) { return 1; }

void CGrdShape::SetDashStyle(std::int32_t dashStyle) {
  if (dashStyle < kDashSolid || dashStyle > kDashLast) return;
  lineStyleName = kDashStyles[dashStyle].name;
  lineStyleNumber = kDashStyles[dashStyle].number;
}

void CGrdShape::RotateElement(MSElement* element, const DPoint3d& centre, double degrees) {
  if (CUtiFunc::IsEqual(degrees, 0.0)) return;
  RotMatrix matrix;
  mdlRMatrix_fromAngle(&matrix, DegreesToRadians(degrees));
  Transform transform;
  mdlTMatrix_fromRMatrix(&transform, &matrix);
  mdlTMatrix_setOrigin(&transform, &centre);
  mdlElement_transform(element, &transform);
}
