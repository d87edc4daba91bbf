/*
 * Implements the stateless static helpers of CUtiFunc for plane geometry, absolute-cell parsing,
 * the host version text and the font character set. Each one works only on its arguments and
 * constants.
 */
#include "cad/model/util/uti_func.h"

#include <cmath>
#include <cstdio>

#include "cad/model/util/excel_address.h"
#include "cad/model/util/model_helpers.h"

namespace {

constexpr int kHostVersionNumber = 0x8B0;

}  // namespace

void CUtiFunc::PointOnCircle(const DPoint3d& centre, double angle, double radius, DPoint3d& point) {
  point.x = centre.x + radius * std::cos(angle);
  point.y = centre.y + radius * std::sin(angle);
  point.z = centre.z;
}

double CUtiFunc::DirectionAngle(const DPoint3d& p1, const DPoint3d& p2) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  // Points that coincide within the base's IsEqual tolerance give 0, rather than the value atan2
  // gives for a zero vector.
  if (IsEqual(dx, 0.0) && IsEqual(dy, 0.0)) return 0.0;
  const double angle = std::atan2(dy, dx);
  // atan2 returns (-pi, pi]; adding 2*pi moves the negative angles up, so -pi/2 becomes 3*pi/2.
  return angle < 0.0 ? angle + 2.0 * gridora::kPi : angle;
}

double CUtiFunc::Distance3d(const DPoint3d& p1, const DPoint3d& p2) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  const double dz = p2.z - p1.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CUtiFunc::ParseAbsoluteCell(const char* text, int& row, int& column) {
  // A null text gives 0 with row and column untouched; any other text is read from index 0.
  if (text == nullptr) return 0;
  return gridora::ParseAbsoluteColumnRow(text, 0, row, column);
}

std::string CUtiFunc::GetHostVersionText() {
  char text[32];
  // %X prints the constant in upper-case hex, which gives "Power Products 8B0".
  std::snprintf(text, sizeof text, "Power Products %X", kHostVersionNumber);
  return text;
}

// The name is ignored: every font gets the same pair and a result of 1.
int CUtiFunc::GetFontCharset(const std::string&, BYTE& charset, BYTE& pitchAndFamily) {
  constexpr BYTE kAnsiCharset = 0;
  constexpr BYTE kVariablePitchSwiss = 34;  // VARIABLE_PITCH | FF_SWISS
  charset = kAnsiCharset;
  pitchAndFamily = kVariablePitchSwiss;
  return 1;
}
