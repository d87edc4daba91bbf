#include "platform/excel/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace plat::xl {
namespace {

// Significant digits a cell value keeps.
constexpr int kSignificantDigits = 15;

void TrimTrailingZeros(DecimalDigits& number) {
  const auto last = number.digits.find_last_not_of('0');
  number.digits.erase(last == std::string::npos ? 0 : last + 1);
  if (number.digits.empty()) number.point = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void KeepDigits(DecimalDigits& number, int keep) {
  if (keep >= static_cast<int>(number.digits.size())) return;
  if (keep < 0) {
    number.digits.clear();
    number.point = 0;
    return;
  }
  const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
  number.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int at = keep - 1;
    while (at >= 0 && number.digits[static_cast<std::size_t>(at)] == '9') number.digits[static_cast<std::size_t>(at--)] = '0';
    if (at >= 0) {
      ++number.digits[static_cast<std::size_t>(at)];
    } else {
      number.digits.insert(number.digits.begin(), '1');
      ++number.point;
    }
  }
  TrimTrailingZeros(number);
}

// Below this a whole number has at most 15 digits.
constexpr double kFifteenDigits = 1e15;
// Decimals tried by the short form: whole numbers, money, most measures.
constexpr int kShortDecimals = 6;

// A value with a few decimals, as most cells hold, read without the
// conversion to text. When some whole n below 10^15 divided by 10^d gives
// the value back exactly, n x 10^-d is the value's nearest decimal of 15
// significant digits: the double lies within half an ulp (2^-53 of it) of
// n x 10^-d, less than half the step between such decimals (10^-15 of it and
// more). So the digits are n's, as the conversion would round them.
bool FromShortDecimal(double value, DecimalDigits& number) {
  double scale = 1;
  for (int decimals = 0; decimals <= kShortDecimals; ++decimals, scale *= 10) {
    const double scaled = value * scale;
    if (scaled >= kFifteenDigits) return false;
    // Any whole near `scaled` will do: the division below checks it.
    const auto whole = static_cast<double>(static_cast<std::uint64_t>(scaled + 0.5));
    if (whole >= kFifteenDigits) return false;
    if (whole == 0 || whole / scale != value) continue;
    char text[kSignificantDigits + 1];
    const auto written = std::to_chars(text, text + sizeof(text), static_cast<std::uint64_t>(whole));
    number.digits.assign(text, written.ptr);
    number.point = static_cast<int>(written.ptr - text) - decimals;
    TrimTrailingZeros(number);
    return true;
  }
  return false;
}

}  // namespace

DecimalDigits DecimalDigits::FromDouble(double value) {
  DecimalDigits number;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return number;
  if (FromShortDecimal(value, number)) return number;
  char text[40];
  // "d.dddddddddddddde+XX", rounded as printf's "%.14e" rounds (the exact
  // value, ties to even), without printf's cost per cell.
  const auto written = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::scientific,
                                     kSignificantDigits - 1);
  *written.ptr = '\0';
  number.digits.push_back(text[0]);
  number.digits.append(text + 2, static_cast<std::size_t>(kSignificantDigits - 1));
  number.point = std::atoi(text + kSignificantDigits + 2) + 1;
  TrimTrailingZeros(number);
  return number;
}

void DecimalDigits::Scale(int power) {
  if (!IsZero()) point += power;
}

void DecimalDigits::RoundToDecimals(int decimals) { KeepDigits(*this, point + decimals); }

void DecimalDigits::RoundToSignificant(int count) { KeepDigits(*this, count); }

std::string DecimalDigits::IntegerPart() const {
  if (point <= 0) return {};
  std::string part = digits.substr(0, static_cast<std::size_t>(point));
  part.resize(static_cast<std::size_t>(point), '0');
  return part;
}

std::string DecimalDigits::FractionPart(int decimals) const {
  std::string part;
  part.reserve(static_cast<std::size_t>(decimals > 0 ? decimals : 0));
  for (int at = point; at < point + decimals; ++at) {
    const bool inside = at >= 0 && at < static_cast<int>(digits.size());
    part.push_back(inside ? digits[static_cast<std::size_t>(at)] : '0');
  }
  return part;
}

}  // namespace plat::xl
