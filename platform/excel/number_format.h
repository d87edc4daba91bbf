#pragma once
// Number format codes as workbooks store them, and the text a cell shows under
// one (its `Text`). A code has up to four sections separated by ';' (positive;
// negative; zero; text), each with an optional condition ([<100]) and colour
// ([Red], [Color10]); literals ("text", \c), '_x' and '*x', '@', the digit
// placeholders 0 # ?, thousands separators and scaling commas, '%', E+/E-,
// fractions (# ?/?, ?/8), date and time letters (y m d h s, AM/PM, A/P,
// [h] [m] [s], fractions of seconds) and [$sym-locale] parts.
//
// Where the text differs from what a cell on screen shows:
// - `Format` knows no column: a number shows in full, and a value with no
//   date (negative in the 1900 system, or past 31 December 9999) shows as
//   General. `FormatFitting` shows the text as the cell's column does: too
//   wide, General loses decimals and turns scientific, and anything else (or
//   a value with no date) is '#' across the cell. In the 1904 system a
//   negative value under a date or time section shows with a minus sign, as
//   negative times do there.
// - '*x' (repeat x to fill the column) shows nothing; '_x' (room as wide as
//   x) shows one space.
// - The locale of [$sym-locale] is not followed: names of months and days are
//   English, separators are '.' and ','.
// - Under conditions, a value no section admits shows as General.
// - An unknown or malformed code shows as General, and is logged once.
// Values that are no number (infinite, NaN) show "#NUM!".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/export.h"

namespace plat::xl {

namespace nf {
struct ParsedFormat;
}

// What a cell shows: the text, and the colour its section names as a palette
// colour index 1-56 (excel_colors.h), 0 when it names none. The text itself
// carries no colour.
struct FormattedText {
  std::string text;
  int colorIndex = 0;
};

// A code read once, to render many values.
class PLATFORM_API NumberFormat {
 public:
  NumberFormat();  // General
  explicit NumberFormat(std::string_view code);

  // The code was malformed (and renders as General).
  bool Malformed() const { return malformed_; }

  FormattedText Format(double value, bool date1904 = false) const;
  // What a cell shows in its column, `fits` telling whether a text fits
  // there: the text when it fits; a number under General (alone, or with a
  // colour) shortened, losing decimals and then turning scientific; nothing
  // when no text fits, nor for a value with no date under a date section
  // (the cell then shows '#' across).
  std::optional<FormattedText> FormatFitting(double value, bool date1904,
                                             const std::function<bool(std::string_view)>& fits) const;
  // A text value: the text section's literals around '@', else the text.
  FormattedText FormatText(std::string_view text) const;

  // The section for positive numbers shows a date or a time.
  bool ShowsDate() const;
  // A section for numbers shows a currency symbol ("$", "€" ..., [$€-407]).
  bool ShowsCurrency() const;

 private:
  enum class Shown { kText, kGeneral, kNoDate };
  // The text under the section for the value; `shown` says whether General
  // gave it, or a date section that had no date for the value.
  FormattedText Render(double value, bool date1904, Shown& shown) const;

  std::shared_ptr<const nf::ParsedFormat> parsed_;  // null: General
  bool malformed_ = false;
};

// Reads `code` and renders one value.
PLATFORM_API FormattedText FormatNumber(double value, std::string_view code, bool date1904 = false);

// General's text: at most 11 characters besides a minus sign, else
// scientific ("1.23457E+11").
PLATFORM_API std::string GeneralNumberText(double value);

}  // namespace plat::xl
