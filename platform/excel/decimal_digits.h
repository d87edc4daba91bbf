#pragma once
// A number's decimal digits as the spreadsheet shows them: a double keeps at
// most 15 significant digits, and every later rounding works on those decimal
// digits, half away from zero. So 2.675 shows as "2.68" with two decimals,
// although the nearest double lies just below it. Private to the platform.
#include <string>

namespace plat::xl {

struct DecimalDigits {
  // Significant digits without leading or trailing zeros; empty for zero.
  std::string digits;
  // Digits before the decimal point: the value is 0.<digits> x 10^point.
  int point = 0;

  // The magnitude of a finite value.
  static DecimalDigits FromDouble(double value);

  bool IsZero() const { return digits.empty(); }
  // Multiplies by 10^power (percent signs and scaling commas).
  void Scale(int power);
  // Rounds to `decimals` digits after the point (may be negative: tens ...).
  void RoundToDecimals(int decimals);
  // Rounds to `count` significant digits (count >= 1).
  void RoundToSignificant(int count);
  // Digits before the point, without leading zeros; empty below 1.
  std::string IntegerPart() const;
  // Exactly `decimals` digits after the point.
  std::string FractionPart(int decimals) const;
};

}  // namespace plat::xl
