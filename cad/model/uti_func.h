#pragma once
// Static helpers shared across the CAD library: number comparisons with a
// fixed tolerance, plane geometry, absolute cell addresses, texts, and access
// to the active design file's levels, fonts and linkages.
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/mdl_types.h"
#include "platform/core/wintypes.h"

class CUtiFunc {
 public:
  virtual ~CUtiFunc() = default;

  // Every double comparison here uses this tolerance, in the caller's unit.
  static constexpr double kTolerance = 1e-6;

  // All bounds strict; 1 or 0.
  static int IsEqual(double a, double b);
  static int IsGreater(double a, double b);
  static int IsGreaterOrEqual(double a, double b);
  static int IsLess(double a, double b);
  static int IsLessOrEqual(double a, double b);
  static void SwapDouble(double& a, double& b);
  static void SwapInt(int& a, int& b);

  // Point at `angle` (radians) on a circle in the centre's plane.
  static void PointOnCircle(const DPoint3d& centre, double angle, double radius, DPoint3d& point);
  // Direction from p1 to p2 in [0, 2*pi); 0 for two points within the tolerance.
  static double DirectionAngle(const DPoint3d& p1, const DPoint3d& p2);
  static double Distance3d(const DPoint3d& p1, const DPoint3d& p2);

  // Splits at each occurrence of `separator`; only its first character is
  // consumed. 0 (the whole text as the one element) when the separator does
  // not occur or is empty, else 1; a trailing empty part is dropped.
  static int SplitString(const std::string& text, const std::string& separator,
                         std::vector<std::string>& parts);
  // "$A$1" or "$AB$12" at the start of the text; 1 or 0.
  static int ParseAbsoluteCell(const char* text, int& row, int& column);
  // First cell of a range text such as "Sheet1!$AB$12:$AC$20"; 1 or 0.
  static int ParseRangeFirstCell(const std::string& text, int& row, int& column);

  // "Power Products 8B0".
  static std::string GetHostVersionText();
  // Always character set 0 and pitch-and-family 34.
  static int GetFontCharset(const std::string& name, BYTE& charset, BYTE& pitchAndFamily);
};
