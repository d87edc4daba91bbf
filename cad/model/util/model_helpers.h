#pragma once
// Small helpers of the model code: the zero test of the CAD host, angle
// conversions, paths and points.
#include <string>

#include "platform/cad/mdl_types.h"

namespace gridora {

// The library's pi: two units in the last place below the nearest double to
// pi, kept so that angles come out as they always have.
inline constexpr double kPi = 3.1415926535897922;
inline constexpr double kHalfPi = kPi / 2;

}  // namespace gridora

// |a - b| at most the CAD host's near-zero value; with b = 0 the zero test.
bool IsDoubleEqual(double a, double b);
double RadiansToDegrees(double radians);
double DegreesToRadians(double degrees);
// Appends "\" unless the path already ends in one; "" becomes "\".
std::string AddTrailingBackslash(const std::string& path);
void SetPoint3d(DPoint3d& point, double x, double y, double z);
