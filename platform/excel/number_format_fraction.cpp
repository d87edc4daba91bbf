// Fractions: "# ?/?" (a whole part and a proper fraction), "?/?" (improper),
// and fixed denominators ("# ?/8"). Without a fixed denominator the fraction
// is the nearest one whose denominator has at most as many digits as the
// denominator's placeholders.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/excel/decimal_digits.h"
#include "platform/excel/number_format_render.h"

namespace plat::xl::nf {
namespace {

// More denominator placeholders than this count as this many.
constexpr int kMaxDenominatorDigits = 7;
// Numerators from here on are no longer exact in a double's integer range.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
constexpr int kMaxContinuedFractionTerms = 64;

struct Fraction {
  std::string numerator;  // digits, "0" for none
  long long denominator = 1;
};

std::string WholeDigits(double value) {
  return DecimalDigits::FromDouble(value).IntegerPart();
}

// The fraction p/q nearest to `value` (>= 0) with q <= maxDenominator, from the
// continued fraction's convergents and the last semiconvergent.
Fraction Nearest(double value, long long maxDenominator) {
  long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double rest = value;
  for (int term = 0; term < kMaxContinuedFractionTerms; ++term) {
    const double whole = std::floor(rest);
    if (q1 != 0 && whole > static_cast<double>(maxDenominator - q0) / static_cast<double>(q1)) break;
    const auto a = static_cast<long long>(whole);
    const long long p2 = p0 + a * p1, q2 = q0 + a * q1;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    const double left = rest - whole;
    if (left <= 0 || q1 >= maxDenominator) break;
    rest = 1 / left;
  }
  const long long k = q1 == 0 ? 0 : (maxDenominator - q0) / q1;
  const long long pk = p0 + k * p1, qk = q0 + k * q1;
  const double errorK = std::fabs(value - static_cast<double>(pk) / static_cast<double>(qk));
  const double error1 = std::fabs(value - static_cast<double>(p1) / static_cast<double>(q1));
  if (errorK < error1) return Fraction{std::to_string(pk), qk};
  return Fraction{std::to_string(p1), q1};
}

Fraction ChooseFraction(const Section& section, double part) {
  const long long denominator = section.fixedDenominator;
  if (denominator > 0) {
    const double scaled = part * static_cast<double>(denominator);
    if (scaled >= kExactIntegerLimit) return Fraction{WholeDigits(std::round(scaled)), denominator};
    return Fraction{std::to_string(std::llround(scaled)), denominator};
  }
  const int digits = std::min(static_cast<int>(section.denominatorPlaces.size()), kMaxDenominatorDigits);
  const auto maxDenominator = static_cast<long long>(std::pow(10.0, digits)) - 1;
  if (part * static_cast<double>(maxDenominator) >= kExactIntegerLimit) return Fraction{WholeDigits(std::round(part)), 1};
  return Nearest(part, maxDenominator);
}

// The denominator left-aligned: places past its digits show a space ('?',
// '0') or nothing ('#').
void PutDenominator(const std::string& digits, std::size_t index, char place, std::string& out) {
  if (index < digits.size()) out += digits[index];
  else if (place != '#') out += ' ';
}

void Blank(const Token& token, std::string& out) {
  if (token.kind != Tok::kLiteral) {
    out += ' ';
    return;
  }
  for (std::size_t at = 0; at < token.text.size(); at += Utf8Length(static_cast<unsigned char>(token.text[at]))) out += ' ';
}

}  // namespace

void RenderFraction(const Section& section, double magnitude, std::string& out) {
  // Percent signs may scale the largest values past a double.
  const double value = std::min(magnitude * std::pow(10.0, section.scalePower), std::numeric_limits<double>::max());
  const bool hasWhole = !section.integerPlaces.empty();
  double whole = hasWhole ? std::floor(value) : 0;
  Fraction fraction = ChooseFraction(section, value - whole);
  if (hasWhole && fraction.numerator == std::to_string(fraction.denominator)) {
    whole += 1;
    fraction.numerator = "0";
  }
  // A whole number shows no fraction: spaces keep the digits aligned.
  const bool blank = hasWhole && fraction.numerator == "0";
  std::string wholeDigits = whole > 0 ? WholeDigits(whole) : std::string(blank ? "0" : "");
  IntegerDigitsWriter integer(std::move(wholeDigits), section.integerPlaces, section.grouping);
  IntegerDigitsWriter numerator(fraction.numerator, section.numeratorPlaces, false);
  const std::string denominator = std::to_string(fraction.denominator);
  std::size_t denominatorIndex = 0;
  for (std::size_t at = 0; at < section.tokens.size(); ++at) {
    const Token& token = section.tokens[at];
    if (blank && at >= section.integerEnd && at < section.fractionEnd) {
      Blank(token, out);
    } else if (token.role == Role::kInteger) {
      integer.Put(token.ch, out);
    } else if (token.role == Role::kNumerator) {
      numerator.Put(token.ch, out);
    } else if (token.role == Role::kDenominator) {
      // The last placeholder takes the digits that remain.
      const bool last = at + 1 == section.fractionEnd;
      if (section.fixedDenominator > 0) out += token.kind == Tok::kDigit ? std::string(1, token.ch) : token.text;
      else if (last && denominatorIndex < denominator.size()) out += denominator.substr(denominatorIndex);
      else PutDenominator(denominator, denominatorIndex++, token.ch, out);
    } else if (token.kind == Tok::kLiteral) {
      out += token.text;
    }
  }
}

}  // namespace plat::xl::nf
