/*
 * Gives every shape writer one place for the import switch, the level, colour and weight, and
 * appending; the setup is read through CurrentSetupOrReset. Append checks every point, the origin,
 * the rotation matrix, the axes and the angles for NaN or infinity before the element reaches the
 * descriptor.
 */
#include "cad/model/shapes/shape_output.h"

#include <cmath>

#include "cad/model/util/nearest_color.h"
#include "cad/model/options/setup_fallback.h"
#include "cad/model/util/uti_func.h"

namespace shape_output {

namespace {

bool IsFiniteMatrix(const RotMatrix& matrix) {
  for (const auto& row : matrix.form3d)
    for (double value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

bool HasFiniteGeometry(const MSElement& element) {
  // Every point in the element's points array is checked, whatever the element's type.
  for (const DPoint3d& point : element.points)
    if (!IsFinite(point)) return false;
  return IsFinite(element.origin) && IsFiniteMatrix(element.rotation) &&
         std::isfinite(element.primaryAxis) && std::isfinite(element.secondaryAxis) &&
         std::isfinite(element.startAngle) && std::isfinite(element.sweepAngle);
}

}  // namespace

bool Imports(std::int32_t bit) { return (CurrentSetupOrReset().importObj & bit) != 0; }

UInt32 WeightOf(double points) {
  // Compared before the conversion: a huge or negative weight has no integer.
  if (!(points >= 1.0)) return 0;
  // Example: 2.75 points gives weight 2, 40 gives 31, and 0.5 or NaN gives 0.
  if (points >= static_cast<double>(kMaxWeight)) return kMaxWeight;
  return static_cast<UInt32>(points);
}

UInt32 ColorOf(std::int32_t rgb) {
  return static_cast<UInt32>(NearestColorIndex(static_cast<DWORD>(rgb)));
}

void Dress(MSElement& element, UInt32 color, const UInt32* weight, const Int32* style) {
  const LevelID level = CurrentSetupOrReset().autoShapeLevelId;
  mdlElement_setProperties(&element, &level, nullptr, nullptr);
  mdlElement_setSymbology(&element, &color, weight, style);
}

bool Append(MSElementDescr* descriptor, const MSElement& element) {
  if (!HasFiniteGeometry(element)) return false;
  return mdlElmdscr_appendElement(descriptor, &element) == SUCCESS;
}

DPoint3d Offset(const DPoint3d& from, double angle, double distance) {
  DPoint3d point;
  CUtiFunc::PointOnCircle(from, angle, distance, point);
  return point;
}

bool IsFinite(const DPoint3d& point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace shape_output
