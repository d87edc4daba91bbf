// The General format for numbers: as many digits as fit in 11 characters
// (besides a minus sign), else scientific with up to six significant digits,
// as a cell of standard width shows them: 123456789012 is "1.23457E+11".
// In a narrower column the text loses decimals, then turns scientific with
// fewer decimals, until it fits.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/excel/decimal_digits.h"
#include "platform/excel/number_format_render.h"

namespace plat::xl::nf {
namespace {

constexpr int kWidth = 11;
// Decimals a number below 1 can show: "0." and nine digits.
constexpr int kDecimalsBelowOne = kWidth - 2;
// A scientific text shows one digit, the point and five decimals, then E+XX.
constexpr int kScientificDecimals = 5;
constexpr int kScientificSignificant = kScientificDecimals + 1;
constexpr int kThreeDigitExponent = 100;

// The digits with the point where it lies, "0" before it below 1: written
// into `text` after what it holds (a sign), as every cell's text is.
void AppendFixed(std::string& text, const DecimalDigits& number) {
  const int count = static_cast<int>(number.digits.size());
  if (number.point <= 0) text += '0';
  for (int at = 0; at < number.point; ++at) text += at < count ? number.digits[static_cast<std::size_t>(at)] : '0';
  if (count <= number.point) return;
  text += '.';
  for (int at = number.point; at < count; ++at) text += at < 0 ? '0' : number.digits[static_cast<std::size_t>(at)];
}

std::string FixedText(const DecimalDigits& number) {
  std::string text;
  AppendFixed(text, number);
  return text;
}

// Decimals a scientific text shows at most: one fewer with a three-digit exponent.
int ScientificDecimals(const DecimalDigits& number) {
  return std::abs(number.point - 1) >= kThreeDigitExponent ? kScientificDecimals - 1 : kScientificDecimals;
}

std::string ScientificText(DecimalDigits number, int decimals) {
  int exponent = number.point - 1;
  number.Scale(-exponent);
  number.RoundToDecimals(decimals);
  if (number.point > 1) {  // 9.999999 rounded up to 10
    ++exponent;
    number.Scale(-1);
  }
  const int magnitude = std::abs(exponent);
  return FixedText(number) + (exponent < 0 ? "E-" : "E+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

}  // namespace

std::string GeneralText(double value) {
  const DecimalDigits number = DecimalDigits::FromDouble(value);
  if (number.IsZero()) return "0";
  const std::string sign = value < 0 ? "-" : "";
  if (number.point >= 1) {
    // Whole digits and, room left after the point, decimals.
    DecimalDigits rounded = number;
    rounded.RoundToDecimals(std::max(0, kWidth - 1 - number.point));
    if (rounded.point > kWidth) return sign + ScientificText(number, ScientificDecimals(number));
    std::string text = sign;
    AppendFixed(text, rounded);
    return text;
  }
  // Below 1: the fixed text while it loses no digit, or keeps as many
  // significant digits as the scientific text would.
  const bool exact = static_cast<int>(number.digits.size()) - number.point <= kDecimalsBelowOne;
  if (exact || kDecimalsBelowOne + number.point >= kScientificSignificant) {
    DecimalDigits rounded = number;
    rounded.RoundToDecimals(kDecimalsBelowOne);
    std::string text = sign;
    AppendFixed(text, rounded);
    return text;
  }
  return sign + ScientificText(number, ScientificDecimals(number));
}

std::optional<std::string> GeneralTextFitting(double value, const std::function<bool(std::string_view)>& fits) {
  std::string text = GeneralText(value);
  if (fits(text)) return text;
  const DecimalDigits number = DecimalDigits::FromDouble(value);
  if (number.IsZero()) return std::nullopt;
  const std::string sign = value < 0 ? "-" : "";
  // Fewer decimals while a digit that is no zero stays: "2.3" as "2", but
  // 0.04 never as "0".
  if (number.point <= kWidth) {
    const int shown = std::min(static_cast<int>(number.digits.size()) - number.point, kDecimalsBelowOne);
    for (int decimals = shown - 1; decimals >= 0; --decimals) {
      DecimalDigits rounded = number;
      rounded.RoundToDecimals(decimals);
      if (rounded.IsZero()) break;
      text = sign;
      AppendFixed(text, rounded);
      if (fits(text)) return text;
    }
  }
  for (int decimals = ScientificDecimals(number); decimals >= 0; --decimals) {
    text = sign + ScientificText(number, decimals);
    if (fits(text)) return text;
  }
  return std::nullopt;
}

}  // namespace plat::xl::nf
