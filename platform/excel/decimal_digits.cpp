#include "platform/excel/decimal_digits.h"

#include <charconv>
#include <cmath>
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

}  // namespace

DecimalDigits DecimalDigits::FromDouble(double value) {
  DecimalDigits number;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return number;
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
