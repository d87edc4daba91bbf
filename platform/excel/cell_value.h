#pragma once
// The automation type of a number cell's `Value`, from its number format: a
// date or time format gives VT_DATE, a currency format VT_CY, any other
// VT_R8 (as `Value2` always does).
#include <string_view>

#include "platform/com/variant.h"
#include "platform/core/export.h"

namespace plat::xl {

class NumberFormat;

enum class NumberCategory {
  kNumber,    // VT_R8
  kDate,      // VT_DATE: the positive section shows a date or a time
  kCurrency,  // VT_CY: a section shows a currency symbol (and no date)
};

PLATFORM_API NumberCategory ClassifyNumberFormat(const NumberFormat& format);
PLATFORM_API NumberCategory ClassifyNumberFormat(std::string_view code);

// The `Value` of a number cell. A date is the automation DATE of the day the
// cell shows: serials 1-59 of the 1900 system (before the 29 February 1900
// that system counts) are one day later as a DATE, and the 1904 system's
// serials are 1462 days later. A value with no date (negative, past
// 31 December 9999, or the serial 60 itself) and a currency value outside the
// range of CY (about +-9.2e14) stay VT_R8.
PLATFORM_API VARIANT NumberCellValue(double value, NumberCategory category, bool date1904);

}  // namespace plat::xl
