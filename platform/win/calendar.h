/*
 * Converts between civil dates and a count of days since 1970-01-01 and back, using whole 400-year
 * eras so that any year works, negative ones included. Both conversions treat the year as starting
 * in March, so that the leap day is the last day of its year. The helpers give leap years, month
 * lengths and weekdays for the same day count.
 */
#pragma once
// Proleptic Gregorian calendar arithmetic shared by the time calls and the
// date-time value. Private to the platform.
#include <cstdint>

namespace plat::calendar {

inline constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date (any year).
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February count as months 11 and 12 of the year before, so that dayOfYear is 0 on 1
  // March.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Worked for 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080; 4 *
  // 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

constexpr Civil CivilFromDays(std::int64_t days) {
  days += 719468;
  // Floor division for negative counts, so that days before the base still fall in the earlier
  // era.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // For days 0: dayOfEra 135080, yearOfEra 369, dayOfYear 306, mp 10, day 1, month 1, and year 369
  // + 1600 + 1 = 1970; the +1 moves January and February back into their calendar year.
  return Civil{static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

// 1900 is not a leap year; 2000 is.
constexpr bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr unsigned DaysInMonth(std::int64_t year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month must be 1 to 12, since kDays is indexed by month - 1.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// 0 Sunday .. 6 Saturday (1970-01-01 was a Thursday).
constexpr unsigned DayOfWeek(std::int64_t days) {
  // Days 0 gives 4, Thursday; the second modulo lifts negative remainders, so days -1 gives 3,
  // Wednesday.
  return static_cast<unsigned>(((days + 4) % 7 + 7) % 7);
}

}  // namespace plat::calendar
