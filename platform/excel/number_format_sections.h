#pragma once
// A number format code taken apart: its sections, each a list of tokens with
// the facts the renderers need. Private to the platform: number_format.h is
// the public face.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::xl::nf {

enum class Tok : std::uint8_t {
  kLiteral,      // text shown as it stands (quoted, escaped, '_x' as a space, [$sym])
  kDigit,        // 0 # ? (ch); its place in the number is `role`
  kPoint,        // the decimal point
  kText,         // @
  kGeneral,      // General
  kYear,         // y (count letters)
  kMonth,        // m as a month
  kDay,          // d
  kHour,         // h
  kMinute,       // m as minutes
  kSecond,       // s
  kSubSecond,    // .0, .00, .000 after seconds (count digits)
  kAmPm,         // AM/PM (count 2) or A/P (count 1); ch 'A' or 'a' gives the case
  kElapsedHours,    // [h]
  kElapsedMinutes,  // [m]
  kElapsedSeconds,  // [s]
  kExponent,     // E+ or E- (ch '+' or '-'); text "E" or "e"
  // Only while the section is being read; gone afterwards.
  kComma,
  kPercent,
  kSlash,
};

enum class Role : std::uint8_t { kNone, kInteger, kDecimal, kExponent, kNumerator, kDenominator };

struct Token {
  Tok kind = Tok::kLiteral;
  Role role = Role::kNone;
  char ch = 0;
  int count = 0;
  std::string text;
};

enum class SectionKind : std::uint8_t { kNumber, kScientific, kFraction, kDate, kGeneral, kText };

struct Condition {
  enum class Op : std::uint8_t { kLess, kLessEqual, kGreater, kGreaterEqual, kEqual, kNotEqual };
  Op op = Op::kEqual;
  double bound = 0;
  bool Holds(double value) const;
  // True when every value it admits is zero or below (its section then shows
  // a negative value without the minus sign, as the negative section does).
  bool AdmitsOnlyNonPositive() const;
};

struct Section {
  std::vector<Token> tokens;
  SectionKind kind = SectionKind::kNumber;
  std::optional<Condition> condition;
  int colorIndex = 0;     // 1-56 from [Red] or [ColorN]; 0 none
  bool currency = false;  // shows a currency symbol
  // Numbers, scientific and fractions: the placeholders ('0', '#', '?') of
  // each part of the number, left to right.
  std::string integerPlaces;
  std::string decimalPlaces;
  std::string exponentPlaces;
  std::string numeratorPlaces;
  std::string denominatorPlaces;
  bool grouping = false;     // thousands separators
  int scalePower = 0;        // times 10^scalePower: +2 per '%', -3 per scaling comma
  bool hasPoint = false;
  bool engineering = false;  // the exponent a multiple of the integer placeholders
  long fixedDenominator = 0;  // 0: the nearest fraction with denominatorPlaces digits
  // Token ranges of a fraction: the integer part ends before integerEnd, the
  // numerator, slash and denominator fill [fractionBegin, fractionEnd).
  std::size_t integerEnd = 0;
  std::size_t fractionBegin = 0;
  std::size_t fractionEnd = 0;
  // Dates: digits of the fraction of a second shown; 12-hour clock.
  int subSecondDigits = 0;
  bool twelveHour = false;
};

struct ParsedFormat {
  std::vector<Section> numeric;  // one to three sections for numbers
  std::optional<Section> text;   // the section for text values
  bool anyCondition = false;
};

// The two steps of reading one section (between ';'): its tokens, colour and
// condition; then what kind of section it is and how its number is laid out.
// Both give false / nothing for a malformed section.
std::optional<Section> ReadSection(std::string_view text);
bool AnalyseSection(Section& section);
// Splits a code at the ';' that separate sections (not those quoted or escaped).
std::vector<std::string_view> SplitSections(std::string_view code);
// Bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead);

// Nothing for a code that is malformed: an unterminated quote or bracket, an
// unknown bracket, more than four sections, a placeholder where none can be.
std::optional<ParsedFormat> ParseFormatCode(std::string_view code);

}  // namespace plat::xl::nf
