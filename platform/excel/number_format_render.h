#pragma once
// The renderers of the kinds of section, and the writers of digits under their
// placeholders that they share. Private to the platform.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/number_format_sections.h"

namespace plat::xl::nf {

// Integer digits under placeholders, right-aligned: '0' shows a zero where no
// digit is, '?' a space, '#' nothing; the leftmost placeholder takes every
// digit beyond the placeholders. Thousands separators go after the digits
// they follow.
class IntegerDigitsWriter {
 public:
  // `digits` without leading zeros (empty for zero).
  IntegerDigitsWriter(std::string digits, std::string_view places, bool grouping);
  // The next placeholder from the left.
  void Put(char place, std::string& out);
  // Every digit, where the code has no placeholder for them (".00").
  void PutAll(std::string& out);

 private:
  void PutDigit(std::size_t index, std::string& out) const;

  std::string digits_;
  std::size_t places_;
  std::size_t next_ = 0;
  bool grouping_;
};

// Digits after the point, left-aligned: trailing zeros under '#' show
// nothing and under '?' a space.
class DecimalDigitsWriter {
 public:
  // `digits` has one digit per placeholder.
  DecimalDigitsWriter(std::string digits, std::string_view places);
  void Put(char place, std::string& out);

 private:
  std::string digits_;
  std::size_t shownEnd_ = 0;  // digits from here on are trailing zeros under '#' or '?'
  std::size_t next_ = 0;
};

// Each renders a value of zero or more (the sign is the caller's).
void RenderNumber(const Section& section, double magnitude, std::string& out);
void RenderScientific(const Section& section, double magnitude, std::string& out);
void RenderFraction(const Section& section, double magnitude, std::string& out);
// False when the value has no date (negative, or past 31 December 9999).
bool RenderDate(const Section& section, double value, bool date1904, std::string& out);

// General's text for a finite number: at most 11 characters besides the
// minus sign, else scientific.
std::string GeneralText(double value);
// General's text as a narrower column shows it: the text above when `fits`
// takes it, else fewer decimals (while a digit other than zero stays), else
// scientific with fewer decimals; nothing when no text fits.
std::optional<std::string> GeneralTextFitting(double value, const std::function<bool(std::string_view)>& fits);

}  // namespace plat::xl::nf
