#pragma once
// The operations that the CAD library's CUtiFunc and the add-in's CUtiFunc
// share: number comparisons with a fixed tolerance, swaps, splitting a text and
// the first cell of a range. Each library's CUtiFunc derives from this class, so
// both call them by the same names and one source serves both.
#include <string>
#include <vector>

namespace gridora {

class SharedUtiFunc {
 public:
  virtual ~SharedUtiFunc() = default;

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

  // Splits at each occurrence of `separator`; only its first character is
  // consumed. 0 (the whole text as the one element) when the separator does
  // not occur or is empty, else 1; a trailing empty part is dropped.
  static int SplitString(const std::string& text, const std::string& separator,
                         std::vector<std::string>& parts);
  // First cell of a range text such as "Sheet1!$AB$12:$AC$20"; 1 or 0.
  static int ParseRangeFirstCell(const std::string& text, int& row, int& column);
};

}  // namespace gridora
