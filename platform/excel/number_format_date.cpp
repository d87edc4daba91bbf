// Dates and times: a serial number of days (the fraction the time of day) in
// the 1900 system (day 1 is 1 January 1900, and day 60 the 29 February 1900
// that never was, kept for compatibility) or the 1904 system (day 0 is
// 1 January 1904). The value is rounded to the smallest unit shown: a second,
// or the fraction of a second in the code.
#include <array>
#include <cmath>
#include <string>

#include "platform/excel/number_format_render.h"
#include "platform/win/calendar.h"

namespace plat::xl::nf {
namespace {

namespace cal = plat::calendar;

constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerHour = 3600;
constexpr long long kSecondsPerMinute = 60;
constexpr long long kLastDay1900 = 2958465;  // 31 December 9999
// The same last day in the 1904 system: 1462 days fewer than 2958465.
constexpr long long kLastDay1904 = 2957003;
constexpr long long kFakeLeapDay = 60;       // "29 February 1900"
constexpr int kNoonHour = 12;

constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Every field comes from one rounded count of sub-second units. totalSeconds, counted from serial
// 0, feeds the elapsed tokens and secondOfDay feeds the clock tokens; day is 0 for serial 0 in the
// 1900 system.
struct Moment {
  std::int64_t year = 1900;
  unsigned month = 1;
  unsigned day = 0;
  unsigned weekday = 0;  // 0 Sunday
  long long totalSeconds = 0;
  long long secondOfDay = 0;
  long long subSecond = 0;  // in units of 10^-subSecondDigits
};

void SetDate(Moment& moment, std::int64_t daysSince1970) {
  const cal::Civil civil = cal::CivilFromDays(daysSince1970);
  moment.year = civil.year;
  moment.month = civil.month;
  moment.day = civil.day;
  moment.weekday = cal::DayOfWeek(daysSince1970);
}

void SetFields(Moment& moment, std::int64_t year, unsigned month, unsigned day) {
  moment.year = year;
  moment.month = month;
  moment.day = day;
}

// Days before 60 count from 31 December 1899 and later ones from 30 December 1899, which skips the
// fake leap day. Day 59 is 28 February and day 61 is 1 March 1900.
void SetDateOfSerial(Moment& moment, long long days, bool date1904) {
  if (date1904) {
    SetDate(moment, cal::DaysFromCivil(1904, 1, 1) + days);
    return;
  }
  // Day 0 shows as 0 January 1900 and day 60 as 29 February 1900; the
  // weekdays count on from day 1 as a Sunday, as the 1900 system always has.
  if (days == 0) SetFields(moment, 1900, 1, 0);
  else if (days == kFakeLeapDay) SetFields(moment, 1900, 2, 29);
  else SetDate(moment, cal::DaysFromCivil(1899, 12, days < kFakeLeapDay ? 31 : 30) + days);
  // Day 1 gives (1 + 6) % 7 = 0, Sunday; day 0 gives 6, Saturday.
  moment.weekday = static_cast<unsigned>((days + 6) % 7);
}

// Left-pads with zeros up to width but never cuts a longer number.
void AppendNumber(std::string& out, long long value, int width) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// A count of 3 gives the abbreviation, 5 the first letter, and any other count the full name. Day
// names only ever pass 3 or 4.
void AppendName(std::string& out, std::string_view name, int count) {
  if (count == 3) out += name.substr(0, 3);
  else if (count == 5) out += name.substr(0, 1);
  else out += name;
}

// Capitals are used only when the token's ch is 'A'; a count of 1 gives the one-letter form.
void AppendAmPm(std::string& out, const Token& token, bool afternoon) {
  const bool upper = token.ch == 'A';
  if (token.count == 1) out += afternoon ? (upper ? "P" : "p") : (upper ? "A" : "a");
  else out += afternoon ? (upper ? "PM" : "pm") : (upper ? "AM" : "am");
}

void AppendHour(std::string& out, const Token& token, const Moment& moment, bool twelveHour) {
  long long hour = moment.secondOfDay / kSecondsPerHour;
  // On the 12-hour clock, hours 0 and 12 show 12 and hour 13 shows 1.
  if (twelveHour) hour = hour % kNoonHour == 0 ? kNoonHour : hour % kNoonHour;
  AppendNumber(out, hour, token.count >= 2 ? 2 : 1);
}

void AppendToken(std::string& out, const Token& token, const Moment& moment, const Section& section) {
  const int pad = token.count >= 2 ? 2 : 1;
  switch (token.kind) {
    case Tok::kLiteral: out += token.text; break;
    case Tok::kYear:
      // Year tokens of two letters or fewer show year % 100 padded to two digits; longer ones show
      // four digits.
      if (token.count <= 2) AppendNumber(out, moment.year % 100, 2);
      else AppendNumber(out, moment.year, 4);
      break;
    case Tok::kMonth:
      if (token.count <= 2) AppendNumber(out, moment.month, pad);
      else AppendName(out, kMonthNames[moment.month - 1], token.count);
      break;
    case Tok::kDay:
      // Up to 'dd' shows the day number; 'ddd' gives the abbreviated weekday, and 'dddd' or longer
      // the full name.
      if (token.count <= 2) AppendNumber(out, moment.day, pad);
      else AppendName(out, kDayNames[moment.weekday], token.count > 3 ? 4 : 3);
      break;
    case Tok::kHour: AppendHour(out, token, moment, section.twelveHour); break;
    case Tok::kMinute: AppendNumber(out, moment.secondOfDay / kSecondsPerMinute % 60, pad); break;
    case Tok::kSecond: AppendNumber(out, moment.secondOfDay % kSecondsPerMinute, pad); break;
    case Tok::kSubSecond: {
      std::string digits;
      // Padded to the section's precision, then cut to this token's count. With subSecondDigits 3
      // and subSecond 45, "045" shows as ".04" under a two-digit token.
      AppendNumber(digits, moment.subSecond, section.subSecondDigits);
      out += '.';
      out += digits.substr(0, static_cast<std::size_t>(token.count));
      break;
    }
    // Afternoon starts at exactly 12:00:00.
    case Tok::kAmPm: AppendAmPm(out, token, moment.secondOfDay >= kNoonHour * kSecondsPerHour); break;
    // Elapsed counts run from serial 0: 1.25 gives 30 under an elapsed-hours token.
    case Tok::kElapsedHours: AppendNumber(out, moment.totalSeconds / kSecondsPerHour, token.count); break;
    case Tok::kElapsedMinutes: AppendNumber(out, moment.totalSeconds / kSecondsPerMinute, token.count); break;
    case Tok::kElapsedSeconds: AppendNumber(out, moment.totalSeconds, token.count); break;
    default: break;
  }
}

}  // namespace

// The whole value is rounded once to the shown unit, so a carry can reach the day. Under
// "hh:mm:ss", 0.99999999 rounds to 86400 seconds, which is day 1 at 00:00:00.
bool RenderDate(const Section& section, double value, bool date1904, std::string& out) {
  const auto unitsPerSecond = static_cast<long long>(std::pow(10, section.subSecondDigits));
  const long long lastDay = date1904 ? kLastDay1904 : kLastDay1900;
  const double units = std::round(value * static_cast<double>(kSecondsPerDay * unitsPerSecond));
  // Rejects negatives and NaN (the comparison fails for NaN) and any value that rounds into the
  // day after the last one. Nothing is appended to out in that case.
  if (!(value >= 0) || units >= static_cast<double>((lastDay + 1) * kSecondsPerDay * unitsPerSecond)) return false;
  Moment moment;
  const auto whole = static_cast<long long>(units);
  moment.totalSeconds = whole / unitsPerSecond;
  moment.subSecond = whole % unitsPerSecond;
  moment.secondOfDay = moment.totalSeconds % kSecondsPerDay;
  SetDateOfSerial(moment, moment.totalSeconds / kSecondsPerDay, date1904);
  for (const Token& token : section.tokens) AppendToken(out, token, moment, section);
  return true;
}

}  // namespace plat::xl::nf
