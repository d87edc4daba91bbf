// Numbers under digit placeholders: plain and scientific sections, and the
// digit writers the fraction renderer shares.
#include <string>

#include "platform/excel/decimal_digits.h"
#include "platform/excel/number_format_render.h"

namespace plat::xl::nf {
namespace {

constexpr int kGroupDigits = 3;

// Placeholders from the first '0' on always show a digit.
std::size_t MinimumDigits(std::string_view places) {
  // "#0" needs one digit, "0#" two, and "##" none.
  const std::size_t firstZero = places.find('0');
  return firstZero == std::string_view::npos ? 0 : places.size() - firstZero;
}

// Rounds toward negative infinity, unlike '/': FloorDiv(-2, 3) is -1 where -2 / 3 is 0.
int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The exponent that puts `integerPlaces` digits (or, for engineering, one to
// that many) before the point.
int ChooseExponent(const Section& section, const DecimalDigits& number) {
  // Engineering exponents are multiples of the number of integer places. For 0.05, leading is -2
  // and FloorDiv(-2, 3) * 3 = -3, so "##0.0E+0" shows 50. Otherwise the exponent leaves exactly
  // that many digits before the point.
  if (number.IsZero()) return 0;
  const int leading = number.point - 1;  // 10^leading <= value
  const int places = static_cast<int>(section.integerPlaces.size());
  if (section.engineering) return FloorDiv(leading, places) * places;
  return leading - (places > 1 ? places - 1 : 0);
}

// Walks the tokens once, and each writer hands out its digits in placeholder order. With no
// integer places, the point first writes all integer digits.
void RenderMantissa(const Section& section, const DecimalDigits& number, int exponent, std::string& out) {
  IntegerDigitsWriter integer(number.IntegerPart(), section.integerPlaces, section.grouping);
  DecimalDigitsWriter decimal(number.FractionPart(static_cast<int>(section.decimalPlaces.size())),
                              section.decimalPlaces);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // Exponent 0 passes no digits, so only '0' placeholders show there, as zeros.
  IntegerDigitsWriter power(magnitude == 0 ? std::string() : std::to_string(magnitude), section.exponentPlaces, false);
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case Tok::kLiteral: out += token.text; break;
      case Tok::kPoint:
        if (section.integerPlaces.empty()) integer.PutAll(out);
        out += '.';
        break;
      case Tok::kExponent:
        out += token.text;
        // A negative exponent always shows '-'; a positive one shows '+' only when the token's ch
        // is '+'.
        if (exponent < 0) out += '-';
        else if (token.ch == '+') out += '+';
        break;
      case Tok::kDigit:
        if (token.role == Role::kInteger) integer.Put(token.ch, out);
        else if (token.role == Role::kDecimal) decimal.Put(token.ch, out);
        else if (token.role == Role::kExponent) power.Put(token.ch, out);
        break;
      default: break;
    }
  }
}

}  // namespace

IntegerDigitsWriter::IntegerDigitsWriter(std::string digits, std::string_view places, bool grouping)
    : digits_(std::move(digits)), places_(places.size()), grouping_(grouping) {
  const std::size_t minimum = MinimumDigits(places);
  // Pads with leading zeros up to the '0' placeholders, so every '0' place later finds a digit.
  if (digits_.size() < minimum) digits_.insert(0, minimum - digits_.size(), '0');
}

void IntegerDigitsWriter::PutDigit(std::size_t index, std::string& out) const {
  out += digits_[index];
  const std::size_t fromRight = digits_.size() - 1 - index;
  // A comma follows each digit that has a nonzero multiple of three digits to its right: 1234567
  // shows 1,234,567.
  if (grouping_ && fromRight > 0 && fromRight % kGroupDigits == 0) out += ',';
}

void IntegerDigitsWriter::Put(char place, std::string& out) {
  const std::size_t count = digits_.size();
  // The first placeholder also writes the digits that overflow the places, so "0" shows 1234 in
  // full. Places align from the right, and a place with no digit shows a space under '?' and
  // nothing under '#'.
  if (next_ == 0) {
    for (std::size_t i = 0; i + places_ < count; ++i) PutDigit(i, out);
  }
  const std::size_t fromRight = places_ - 1 - next_++;
  if (fromRight < count) PutDigit(count - 1 - fromRight, out);
  else if (place == '?') out += ' ';
}

void IntegerDigitsWriter::PutAll(std::string& out) {
  for (std::size_t i = 0; i < digits_.size(); ++i) PutDigit(i, out);
}

DecimalDigitsWriter::DecimalDigitsWriter(std::string digits, std::string_view places) : digits_(std::move(digits)) {
  for (std::size_t i = 0; i < digits_.size() && i < places.size(); ++i) {
    // shownEnd_ ends after the last digit that is nonzero or sits under '0'. Under places "0##",
    // digits 500 show only "5", while 503 shows all three.
    if (digits_[i] != '0' || places[i] == '0') shownEnd_ = i + 1;
  }
}

void DecimalDigitsWriter::Put(char place, std::string& out) {
  const std::size_t at = next_++;
  if (at < shownEnd_) out += digits_[at];
  else if (place == '?') out += ' ';
}

void RenderNumber(const Section& section, double magnitude, std::string& out) {
  DecimalDigits number = DecimalDigits::FromDouble(magnitude);
  // Percent and scaling-comma factors apply before rounding to the decimal places.
  number.Scale(section.scalePower);
  number.RoundToDecimals(static_cast<int>(section.decimalPlaces.size()));
  RenderMantissa(section, number, 0, out);
}

void RenderScientific(const Section& section, double magnitude, std::string& out) {
  DecimalDigits number = DecimalDigits::FromDouble(magnitude);
  number.Scale(section.scalePower);
  const int decimals = static_cast<int>(section.decimalPlaces.size());
  int exponent = ChooseExponent(section, number);
  number.Scale(-exponent);
  number.RoundToDecimals(decimals);
  // Rounding up may carry into one more integer digit (9.996 -> 10.00).
  const int step = section.engineering ? static_cast<int>(section.integerPlaces.size()) : 1;
  const int allowed = section.integerPlaces.size() > 1 ? static_cast<int>(section.integerPlaces.size()) : 1;
  // Engineering sections step the exponent by a whole group of integer places, others by one.
  if (number.point > allowed) {
    exponent += step;
    number.Scale(-step);
  }
  RenderMantissa(section, number, exponent, out);
}

}  // namespace plat::xl::nf
