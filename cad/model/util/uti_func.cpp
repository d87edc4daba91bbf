#include "cad/model/util/uti_func.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "cad/model/util/excel_address.h"
#include "cad/model/util/model_helpers.h"

namespace {

constexpr int kHostVersionNumber = 0x8B0;
constexpr char kDollar = '$';
constexpr char kRangeSeparator = ':';

}  // namespace

int CUtiFunc::IsEqual(double a, double b) { return std::fabs(a - b) < kTolerance ? 1 : 0; }
int CUtiFunc::IsGreater(double a, double b) { return a - b > kTolerance ? 1 : 0; }
int CUtiFunc::IsGreaterOrEqual(double a, double b) { return a - b > -kTolerance ? 1 : 0; }
int CUtiFunc::IsLess(double a, double b) { return b - a > kTolerance ? 1 : 0; }
int CUtiFunc::IsLessOrEqual(double a, double b) { return b - a > -kTolerance ? 1 : 0; }
void CUtiFunc::SwapDouble(double& a, double& b) { std::swap(a, b); }
void CUtiFunc::SwapInt(int& a, int& b) { std::swap(a, b); }

void CUtiFunc::PointOnCircle(const DPoint3d& centre, double angle, double radius, DPoint3d& point) {
  point.x = centre.x + radius * std::cos(angle);
  point.y = centre.y + radius * std::sin(angle);
  point.z = centre.z;
}

double CUtiFunc::DirectionAngle(const DPoint3d& p1, const DPoint3d& p2) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  if (IsEqual(dx, 0.0) && IsEqual(dy, 0.0)) return 0.0;
  const double angle = std::atan2(dy, dx);
  return angle < 0.0 ? angle + 2.0 * gridora::kPi : angle;
}

double CUtiFunc::Distance3d(const DPoint3d& p1, const DPoint3d& p2) {
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  const double dz = p2.z - p1.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CUtiFunc::SplitString(const std::string& text, const std::string& separator,
                          std::vector<std::string>& parts) {
  parts.clear();
  if (separator.empty() || text.find(separator) == std::string::npos) {
    parts.push_back(text);
    return 0;
  }
  std::string rest = text;
  for (std::size_t at = rest.find(separator); at != std::string::npos; at = rest.find(separator)) {
    parts.push_back(rest.substr(0, at));
    rest.erase(0, at + 1);
  }
  if (!rest.empty()) parts.push_back(rest);
  return 1;
}

int CUtiFunc::ParseAbsoluteCell(const char* text, int& row, int& column) {
  if (text == nullptr) return 0;
  return gridora::ParseAbsoluteColumnRow(text, 0, row, column);
}

int CUtiFunc::ParseRangeFirstCell(const std::string& text, int& row, int& column) {
  if (text.find(kRangeSeparator) == std::string::npos) return 0;
  const std::size_t dollar = text.find(kDollar);
  if (dollar == std::string::npos) return 0;
  return gridora::ParseAbsoluteColumnRow(text, dollar, row, column);
}

std::string CUtiFunc::GetHostVersionText() {
  char text[32];
  std::snprintf(text, sizeof text, "Power Products %X", kHostVersionNumber);
  return text;
}

int CUtiFunc::GetFontCharset(const std::string&, BYTE& charset, BYTE& pitchAndFamily) {
  constexpr BYTE kAnsiCharset = 0;
  constexpr BYTE kVariablePitchSwiss = 34;  // VARIABLE_PITCH | FF_SWISS
  charset = kAnsiCharset;
  pitchAndFamily = kVariablePitchSwiss;
  return 1;
}
