/*
 * COleDateTime keeps a DATE (days since 1899-12-30 as a double, with the time of day as the
 * fraction) plus a status. The field constructors go through SetDateTime, which checks the fields
 * with InRange and encodes them with ToDate. Assignment from a DATE marks the value valid only if
 * ToFields can decode it. Getters, formatting and comparison decode through Split and ToFields,
 * which accept only years 100 to 9999. Unix and file times are first turned into local civil
 * fields by FromUnixSeconds.
 */
#include "platform/win/ole_date_time.h"

#include <cmath>

#include "platform/win/calendar.h"
#include "platform/win/date_text.h"

namespace cal = plat::calendar;
using plat::datetext::Fields;

namespace {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
constexpr int kFieldError = -1;  // AFX_OLE_DATETIME_ERROR
constexpr const char* kInvalidText = "Invalid DateTime";
const std::int64_t kDay0 = cal::DaysFromCivil(1899, 12, 30);

bool InRange(int year, int month, int day, int hour, int minute, int second) {
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         static_cast<unsigned>(day) <= cal::DaysInMonth(year, static_cast<unsigned>(month)) && hour >= 0 &&
         hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// Before day 0 the time is subtracted, because the fraction counts away from zero: 1899-12-29
// 06:00 is days -1 plus time 0.25, giving -1.25.
DATE ToDate(int year, int month, int day, int hour, int minute, int second) {
  const auto days = static_cast<double>(cal::DaysFromCivil(year, month, day) - kDay0);
  const double time = (hour * 3600.0 + minute * 60.0 + second) / cal::kSecondsPerDay;
  return days >= 0 ? days + time : days - time;
}

// Whole days (since 1899-12-30) and the second of the day, rounded to seconds.
bool Split(DATE value, std::int64_t& days, std::int64_t& second) {
  if (!std::isfinite(value)) return false;
  days = static_cast<std::int64_t>(value);  // toward zero: the day of a negative date
  second = std::llround(std::fabs(value - static_cast<double>(days)) * cal::kSecondsPerDay);
  // Rounding can reach a whole day, e.g. 0.9999999 of a day rounds to 86400 seconds. That carries
  // into the next calendar day, which for a negative date moves days toward zero.
  if (second >= cal::kSecondsPerDay) {
    second -= cal::kSecondsPerDay;
    ++days;
  }
  return true;
}

bool ToFields(DATE value, Fields& fields) {
  std::int64_t days = 0, second = 0;
  if (!Split(value, days, second)) return false;
  const auto civil = cal::CivilFromDays(days + kDay0);
  if (civil.year < kMinYear || civil.year > kMaxYear) return false;
  fields.year = static_cast<int>(civil.year);
  fields.month = static_cast<int>(civil.month);
  fields.day = static_cast<int>(civil.day);
  fields.hour = static_cast<int>(second / 3600);
  fields.minute = static_cast<int>(second / 60 % 60);
  fields.second = static_cast<int>(second % 60);
  fields.dayOfWeek = static_cast<int>(cal::DayOfWeek(days + kDay0));
  fields.dayOfYear = static_cast<int>(days + kDay0 - cal::DaysFromCivil(civil.year, 1, 1) + 1);
  return true;
}

// A value that orders correctly for dates on both sides of day 0.
std::int64_t Linear(DATE value) {
  std::int64_t days = 0, second = 0;
  Split(value, days, second);
  // -1.25 (06:00 on 1899-12-29) gives -86400 + 21600 = -64800, and -1.5 (12:00 the same day) gives
  // -43200. So the later time sorts higher even though its DATE is smaller.
  return days * cal::kSecondsPerDay + second;
}

COleDateTime FromUnixSeconds(std::int64_t seconds) {
  const std::int64_t local = seconds + plat::UtcOffsetMinutes() * 60;
  // Floor division puts a moment before the epoch on the previous day: local -1 gives days -1 and
  // second 86399, i.e. 23:59:59.
  const std::int64_t days = (local >= 0 ? local : local - cal::kSecondsPerDay + 1) / cal::kSecondsPerDay;
  const std::int64_t second = local - days * cal::kSecondsPerDay;
  const auto civil = cal::CivilFromDays(days);
  return COleDateTime(static_cast<int>(civil.year), static_cast<int>(civil.month), static_cast<int>(civil.day),
                      static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                      static_cast<int>(second % 60));
}

int FieldOf(const COleDateTime& value, int Fields::*field) {
  Fields fields;
  // Any status other than valid, or a value outside the decodable years, gives -1 for every field.
  if (value.GetStatus() != COleDateTime::valid || !ToFields(value.m_dt, fields)) return kFieldError;
  return fields.*field;
}

}  // namespace

COleDateTime::COleDateTime(DATE value) { *this = value; }

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const SYSTEMTIME& time) {
  SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

COleDateTime::COleDateTime(const FILETIME& time) {
  // Ticks become whole seconds, dropping the sub-second part, and are shifted to the Unix epoch
  // before conversion.
  const auto ticks = static_cast<std::int64_t>(FileTimeToUInt64(time));
  *this = FromUnixSeconds(ticks / kFileTimeTicksPerSecond - kFileTimeEpochToUnixSeconds);
}

COleDateTime::COleDateTime(std::time_t time) { *this = FromUnixSeconds(static_cast<std::int64_t>(time)); }

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return COleDateTime(now);
}

COleDateTime& COleDateTime::operator=(DATE value) {
  m_dt = value;
  Fields fields;
  // The DATE is stored either way; the status is valid only when it is finite and decodes to a
  // year from 100 to 9999.
  m_status = ToFields(value, fields) ? valid : invalid;
  return *this;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  // A rejected field, such as February 29 in a non-leap year, resets the value to 0 and returns 1;
  // success returns 0.
  if (!InRange(year, month, day, hour, minute, second)) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  m_dt = ToDate(year, month, day, hour, minute, second);
  m_status = valid;
  return 0;
}

int COleDateTime::GetYear() const { return FieldOf(*this, &Fields::year); }
int COleDateTime::GetMonth() const { return FieldOf(*this, &Fields::month); }
int COleDateTime::GetDay() const { return FieldOf(*this, &Fields::day); }
int COleDateTime::GetHour() const { return FieldOf(*this, &Fields::hour); }
int COleDateTime::GetMinute() const { return FieldOf(*this, &Fields::minute); }
int COleDateTime::GetSecond() const { return FieldOf(*this, &Fields::second); }

int COleDateTime::GetDayOfWeek() const {
  const int day = FieldOf(*this, &Fields::dayOfWeek);
  // The calendar's 0-based day becomes 1-based here (GetAsSystemTime keeps it 0-based); the error
  // value passes through unchanged.
  return day == kFieldError ? kFieldError : day + 1;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const {
  Fields f;
  if (m_status != valid || !ToFields(m_dt, f)) return false;
  time = SYSTEMTIME{static_cast<WORD>(f.year),   static_cast<WORD>(f.month),  static_cast<WORD>(f.dayOfWeek),
                    static_cast<WORD>(f.day),    static_cast<WORD>(f.hour),   static_cast<WORD>(f.minute),
                    static_cast<WORD>(f.second), 0};
  return true;
}

bool COleDateTime::ParseDateTime(const char* text, DWORD flags, LCID) {
  plat::datetext::Parsed parsed;
  if (!text || !plat::datetext::ParseDateText(text, plat::UserShortDateFormat(), parsed)) {
    m_dt = 0;
    m_status = invalid;
    return false;
  }
  // A date without a year takes the current year. Text with only a time, or VAR_TIMEVALUEONLY,
  // puts the date on day 0, so the value is the bare fraction.
  if (parsed.hasDate && !parsed.year) parsed.year = GetCurrentTime().GetYear();
  if (!parsed.hasDate || (flags & VAR_TIMEVALUEONLY)) parsed.year = 1899, parsed.month = 12, parsed.day = 30;
  if (flags & VAR_DATEVALUEONLY) parsed.hour = parsed.minute = parsed.second = 0;
  if (SetDateTime(parsed.year, parsed.month, parsed.day, parsed.hour, parsed.minute, parsed.second) != 0)
    return false;
  return true;
}

std::string COleDateTime::Format(DWORD flags, LCID) const {
  if (m_status == null) return "";
  Fields f;
  if (m_status != valid || !ToFields(m_dt, f)) return kInvalidText;
  std::int64_t days = 0, second = 0;
  Split(m_dt, days, second);
  // Without a forcing flag the value decides: 0.5 (noon on day 0) shows only the time, 45000.0
  // only the date, and 45000.25 both. Time-only wins when both cases apply.
  const bool dateOnly = (flags & VAR_DATEVALUEONLY) || (second == 0 && !(flags & VAR_TIMEVALUEONLY));
  const bool timeOnly = (flags & VAR_TIMEVALUEONLY) || (days == 0 && second != 0);
  const std::string date = plat::datetext::FormatPicture(plat::UserShortDateFormat(), f);
  const std::string time = plat::datetext::FormatPicture(plat::UserTimeFormat(), f);
  if (timeOnly) return time;
  if (dateOnly) return date;
  return date + " " + time;
}

std::string COleDateTime::Format(const char* format) const {
  if (m_status == null) return "";
  Fields f;
  if (m_status != valid || !ToFields(m_dt, f)) return kInvalidText;
  return plat::datetext::FormatStrftime(format ? format : "", f);
}

bool COleDateTime::operator==(const COleDateTime& other) const {
  if (m_status != other.m_status) return false;
  // Two values that share a non-valid status compare equal whatever DATE they hold.
  return m_status != valid || Linear(m_dt) == Linear(other.m_dt);
}

bool COleDateTime::operator<(const COleDateTime& other) const { return Linear(m_dt) < Linear(other.m_dt); }
