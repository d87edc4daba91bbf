/*
 * Converts automation DATE values to and from text. Dates are counted as serial days in a
 * March-based proleptic Gregorian calendar, offset so the automation calendar's start is day 0,
 * and the fraction is the time measured forward from the day's start. Parsing splits a date part
 * from a time part and validates both in Compose; formatting reverses the same day arithmetic.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/com/variant_convert.h"

namespace plat {
namespace {

constexpr long kSecondsPerDay = 86400;
// Day 0 of the automation calendar is 30 December 1899.
constexpr long kDay0Year = 1899;
constexpr unsigned kDay0Month = 12;
constexpr unsigned kDay0Day = 30;

// Days from 1 March of year 0 (proleptic Gregorian), after H. Hinnant.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Starting the year in March puts the leap day last; month 1 counts as day 306 of the previous
  // shifted year.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe);
}

void CivilFromDays(long z, long* y, unsigned* m, unsigned* d) {
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<long>(yoe) + era * 400 + (*m <= 2);
}

long Day0() { return DaysFromCivil(kDay0Year, kDay0Month, kDay0Day); }

// The round trip catches days past a month's end, e.g. month 2 day 30 comes back in month 3.
bool ValidDate(long y, unsigned m, unsigned d) {
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  long yy;
  unsigned mm, dd;
  CivilFromDays(DaysFromCivil(y, m, d), &yy, &mm, &dd);
  return mm == m && dd == d;
}

std::optional<DATE> Compose(long y, unsigned m, unsigned d, int h, int min, int s) {
  if (!ValidDate(y, m, d) || h < 0 || h > 23 || min < 0 || min > 59 || s < 0 || s > 59) return std::nullopt;
  double days = static_cast<double>(DaysFromCivil(y, m, d) - Day0());
  // e.g. 18:00:00 is 0.75, so day 2 gives 2.75 and day -2 gives -2.75.
  double time = (h * 3600 + min * 60 + s) / static_cast<double>(kSecondsPerDay);
  // Before day 0 the time still counts forward from the day's start.
  return days < 0 ? days - time : days + time;
}

// Without a marker the hour stays 24-hour; with one it must be 1 to 12: 12 AM becomes 0, 12 PM
// stays 12, 3 PM becomes 15, and "Pm" is refused.
bool ApplyMeridiem(std::string_view marker, int* hour) {
  if (marker.empty()) return true;
  if (*hour < 1 || *hour > 12) return false;
  if (marker == "AM" || marker == "am") {
    if (*hour == 12) *hour = 0;
    return true;
  }
  if (marker == "PM" || marker == "pm") {
    if (*hour != 12) *hour += 12;
    return true;
  }
  return false;
}

// Parses "h:mm[:ss][ AM|PM]" at the end of `text` from `at`.
bool ParseTime(const std::string& text, std::size_t at, int* h, int* min, int* s) {
  *h = *min = *s = 0;
  if (at >= text.size()) return true;
  char marker[3] = {};
  int used = 0;
  const char* rest = text.c_str() + at;
  // Longer patterns come first so seconds and markers are not left unread, and %n must reach the
  // end, so trailing characters fail.
  if (std::sscanf(rest, " %d:%d:%d %2[APMapm]%n", h, min, s, marker, &used) == 4 ||
      std::sscanf(rest, " %d:%d:%d%n", h, min, s, &used) == 3 ||
      std::sscanf(rest, " %d:%d %2[APMapm]%n", h, min, marker, &used) == 3 ||
      std::sscanf(rest, " %d:%d%n", h, min, &used) == 2) {
    if (rest[used] != '\0') return false;
    return ApplyMeridiem(marker, h);
  }
  return false;
}

}  // namespace

std::string FormatVariantDate(DATE date) {
  double whole = std::trunc(date);
  // Seconds come from the fraction's magnitude, rounded; a fraction that rounds to a whole day
  // carries one day away from zero, e.g. 0.9999999 gives day 1 at midnight.
  long seconds = std::lround(std::fabs(date - whole) * kSecondsPerDay);
  long days = static_cast<long>(whole);
  if (seconds >= kSecondsPerDay) {
    seconds -= kSecondsPerDay;
    days += date < 0 ? -1 : 1;
  }
  long y;
  unsigned m, d;
  CivilFromDays(days + Day0(), &y, &m, &d);
  char datePart[32];
  std::snprintf(datePart, sizeof(datePart), "%u/%u/%ld", m, d, y);
  long hour = seconds / 3600;
  char timePart[32];
  std::snprintf(timePart, sizeof(timePart), "%ld:%02ld:%02ld %s", hour % 12 == 0 ? 12 : hour % 12,
                (seconds / 60) % 60, seconds % 60, hour < 12 ? "AM" : "PM");
  // Midnight prints the date alone except on day 0, which always prints the time alone.
  if (seconds == 0 && days != 0) return datePart;
  if (days == 0) return timePart;
  return std::string(datePart) + " " + timePart;
}

std::optional<DATE> ParseVariantDate(std::string_view view) {
  std::string text(view);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  long y = 0;
  unsigned m = 0, d = 0;
  int used = 0, h, min, s;
  // The ISO form is tried before month/day/year; a two-digit year falls below the year-100 floor
  // and is refused.
  if (std::sscanf(text.c_str(), " %ld-%u-%u%n", &y, &m, &d, &used) == 3 ||
      std::sscanf(text.c_str(), " %u/%u/%ld%n", &m, &d, &y, &used) == 3) {
    if (!ParseTime(text, static_cast<std::size_t>(used), &h, &min, &s)) return std::nullopt;
    return Compose(y, m, d, h, min, s);
  }
  // ParseTime accepts empty text as midnight, so requiring a colon refuses blank input; "14:05"
  // gives day 0 plus that time.
  if (!ParseTime(text, 0, &h, &min, &s) || text.find(':') == std::string::npos) return std::nullopt;
  return Compose(kDay0Year, kDay0Month, kDay0Day, h, min, s);
}

}  // namespace plat
