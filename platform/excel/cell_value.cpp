/*
 * Turns a number cell's double into the VARIANT its Value exposes, with the type chosen by its
 * number format's category. Dates go through DateOfSerial, which maps spreadsheet serials onto
 * automation DATEs. Currency is scaled into CY's fixed-point integer. Any value that cannot
 * convert stays VT_R8.
 */
#include "platform/excel/cell_value.h"

#include <cmath>
#include <optional>

#include "platform/excel/number_format.h"

namespace plat::xl {
namespace {

constexpr double kFakeLeapDay = 60;  // "29 February 1900"
constexpr double kLastDay1900 = 2958466;  // the first serial past 31 December 9999
constexpr double kDaysFrom1900To1904 = 1462;
constexpr double kCurrencyScale = 10000;
// The largest CY, 922,337,203,685,477.5807, as a double bound.
constexpr double kCurrencyLimit = 922337203685477.0;

std::optional<DATE> DateOfSerial(double value, bool date1904) {
  // Written as a negated >= so that NaN is rejected along with negatives.
  if (!(value >= 0)) return std::nullopt;
  const double serial = date1904 ? value + kDaysFrom1900To1904 : value;
  if (serial >= kLastDay1900) return std::nullopt;
  // 1904 serials, 1900 serials from 61 on, and pure times below 1 need no shift. For example 0.5
  // stays 0.5.
  if (date1904 || serial >= kFakeLeapDay + 1 || serial < 1) return serial;
  if (serial >= kFakeLeapDay) return std::nullopt;
  // Serials 1..59 shift one day, so serial 1 becomes DATE 2.
  return serial + 1;
}

}  // namespace

NumberCategory ClassifyNumberFormat(const NumberFormat& format) {
  if (format.ShowsDate()) return NumberCategory::kDate;
  if (format.ShowsCurrency()) return NumberCategory::kCurrency;
  return NumberCategory::kNumber;
}

NumberCategory ClassifyNumberFormat(std::string_view code) { return ClassifyNumberFormat(NumberFormat(code)); }

VARIANT NumberCellValue(double value, NumberCategory category, bool date1904) {
  VARIANT result = MakeVariantR8(value);
  if (category == NumberCategory::kDate) {
    if (const auto date = DateOfSerial(value, date1904)) {
      result.vt = VT_DATE;
      result.date = *date;
    }
  } else if (category == NumberCategory::kCurrency && std::fabs(value) < kCurrencyLimit) {
    // CY holds the value times 10000, rounded: 1.23456 becomes 12346.
    result.vt = VT_CY;
    result.cyVal.int64 = std::llround(value * kCurrencyScale);
  }
  return result;
}

}  // namespace plat::xl
