/*
 * Implements the small model helpers: a fixed-tolerance equality test, degree and radian
 * conversions through the library's pi, a path ending in a backslash, and a point setter.
 */
#include "cad/model/util/model_helpers.h"

#include <cmath>

namespace {

constexpr double kHalfTurnDegrees = 180.0;
// The CAD host's near-zero value (fc_nearZero).
constexpr double kNearZero = 1.0e-14;

}  // namespace

// The tolerance is absolute, not relative, so values 1e-14 apart count as equal whatever their
// size.
bool IsDoubleEqual(double a, double b) { return std::fabs(a - b) <= kNearZero; }

double RadiansToDegrees(double radians) { return radians * kHalfTurnDegrees / gridora::kPi; }

double DegreesToRadians(double degrees) { return degrees * gridora::kPi / kHalfTurnDegrees; }

std::string AddTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path;
  return path + '\\';
}

void SetPoint3d(DPoint3d& point, double x, double y, double z) {
  point.x = x;
  point.y = y;
  point.z = z;
}
