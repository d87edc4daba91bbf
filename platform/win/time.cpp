/*
 * Keeps one static clock record: fixed or running UTC ticks, a UTC offset in minutes and two
 * format pictures. Every conversion passes through signed 100-nanosecond ticks since 1601. ToTicks
 * validates and flattens SYSTEMTIME fields, and FromTicks breaks ticks back down with the calendar
 * helpers. Local time is UTC ticks plus OffsetTicks. A reset hook registered during static
 * initialization puts back a default Clock.
 */
#include "platform/win/time.h"

#include <chrono>
#include <optional>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/win/calendar.h"
#include "platform/win/last_error.h"

namespace cal = plat::calendar;

namespace {

constexpr const char* kDefaultShortDate = "M/d/yyyy";
constexpr const char* kDefaultTime = "h:mm:ss tt";
// A FILETIME tick is 100 ns, so a millisecond holds 10000 of them.
constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerMinute = 60 * kFileTimeTicksPerSecond;
// Days from 1601-01-01 (the FILETIME epoch) to 1970-01-01.
constexpr std::int64_t kFileTimeEpochDays = -cal::DaysFromCivil(1601, 1, 1);
constexpr WORD kMaxSystemTimeYear = 30827;

struct Clock {
  // When set, NowUtcTicks returns it unchanged, so the clock and every timer stand still.
  std::optional<std::int64_t> fixedUtcTicks;  // FILETIME ticks
  // Local time minus UTC, in minutes.
  int offsetMinutes = 0;
  std::string shortDate = kDefaultShortDate;
  std::string time = kDefaultTime;
};

Clock& SystemClock() {
  static Clock clock;
  return clock;
}

const bool timeRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { SystemClock() = Clock{}; });
  return true;
}();

std::int64_t NowUtcTicks() {
  if (SystemClock().fixedUtcTicks) return *SystemClock().fixedUtcTicks;
  const auto since1970 = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Microseconds since 1970 times 10 give ticks; the days from 1601 to 1970 shift them onto the
  // FILETIME epoch.
  return kFileTimeEpochDays * cal::kSecondsPerDay * kFileTimeTicksPerSecond + since1970.count() * 10;
}

std::int64_t OffsetTicks() { return static_cast<std::int64_t>(SystemClock().offsetMinutes) * kTicksPerMinute; }

bool ToTicks(const SYSTEMTIME& time, std::int64_t& ticks) {
  // Years run 1601..30827, and the day is checked against DaysInMonth, so February 29 passes only
  // in leap years; wDayOfWeek is ignored.
  if (time.wYear < 1601 || time.wYear > kMaxSystemTimeYear || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 ||
      time.wDay > cal::DaysInMonth(time.wYear, time.wMonth) || time.wHour > 23 || time.wMinute > 59 ||
      time.wSecond > 59 || time.wMilliseconds > 999)
    return false;
  const std::int64_t days = cal::DaysFromCivil(time.wYear, time.wMonth, time.wDay) + kFileTimeEpochDays;
  const std::int64_t seconds = days * cal::kSecondsPerDay + time.wHour * 3600 + time.wMinute * 60 + time.wSecond;
  ticks = seconds * kFileTimeTicksPerSecond + time.wMilliseconds * kTicksPerMillisecond;
  return true;
}

SYSTEMTIME FromTicks(std::int64_t ticks) {
  const std::int64_t seconds = ticks / kFileTimeTicksPerSecond;
  // Seconds / 86400 counts days since 1601; subtracting the epoch days rebases to 1970 for the
  // calendar helpers. Example: ticks 0 give 1601-01-01 00:00:00.
  const std::int64_t days = seconds / cal::kSecondsPerDay - kFileTimeEpochDays;
  const std::int64_t secondOfDay = seconds % cal::kSecondsPerDay;
  const auto civil = cal::CivilFromDays(days);
  SYSTEMTIME time;
  time.wYear = static_cast<WORD>(civil.year);
  time.wMonth = static_cast<WORD>(civil.month);
  time.wDay = static_cast<WORD>(civil.day);
  time.wDayOfWeek = static_cast<WORD>(cal::DayOfWeek(days));
  time.wHour = static_cast<WORD>(secondOfDay / 3600);
  time.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  time.wSecond = static_cast<WORD>(secondOfDay % 60);
  time.wMilliseconds = static_cast<WORD>(ticks % kFileTimeTicksPerSecond / kTicksPerMillisecond);
  return time;
}

}  // namespace

// Milliseconds since 1601 on the UTC clock, not since start-up, so a fixed time also freezes this
// count.
std::uint64_t GetTickCount64() { return static_cast<std::uint64_t>(NowUtcTicks() / kTicksPerMillisecond); }

void GetLocalTime(SYSTEMTIME* time) {
  if (time) *time = FromTicks(NowUtcTicks() + OffsetTicks());
}

void GetSystemTime(SYSTEMTIME* time) {
  if (time) *time = FromTicks(NowUtcTicks());
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
  std::int64_t ticks = 0;
  if (!time || !fileTime || !ToTicks(*time, ticks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *fileTime = FileTimeFromUInt64(static_cast<ULONGLONG>(ticks));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time) {
  // With the top bit set, the value would turn into negative ticks.
  if (!fileTime || !time || (fileTime->dwHighDateTime & 0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *time = FromTicks(static_cast<std::int64_t>(FileTimeToUInt64(*fileTime)));
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  // Unlike the SYSTEMTIME conversions, these two set no last error on null. A negative offset cast
  // to unsigned wraps, so the sum still subtracts: offset -60 takes off 36,000,000,000 ticks.
  if (!utc || !local) return FALSE;
  *local = FileTimeFromUInt64(FileTimeToUInt64(*utc) + static_cast<ULONGLONG>(OffsetTicks()));
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
  if (!local || !utc) return FALSE;
  *utc = FileTimeFromUInt64(FileTimeToUInt64(*local) - static_cast<ULONGLONG>(OffsetTicks()));
  return TRUE;
}

namespace plat {

void SetFixedTime(const SYSTEMTIME& local) {
  std::int64_t ticks = 0;
  // Invalid fields leave the clock as it was. Otherwise the local moment is stored as UTC by
  // removing the current offset: with offset +120, the stored ticks are two hours earlier.
  if (ToTicks(local, ticks)) SystemClock().fixedUtcTicks = ticks - OffsetTicks();
}

void ClearFixedTime() { SystemClock().fixedUtcTicks.reset(); }

void SetUtcOffsetMinutes(int minutes) {
  // A fixed clock keeps its local time.
  if (SystemClock().fixedUtcTicks) *SystemClock().fixedUtcTicks += OffsetTicks() - minutes * kTicksPerMinute;
  SystemClock().offsetMinutes = minutes;
}

int UtcOffsetMinutes() { return SystemClock().offsetMinutes; }

void SetUserDateTimeFormat(const char* shortDate, const char* time) {
  // A null picture restores its default.
  SystemClock().shortDate = shortDate ? shortDate : kDefaultShortDate;
  SystemClock().time = time ? time : kDefaultTime;
}

std::string UserShortDateFormat() { return SystemClock().shortDate; }

std::string UserTimeFormat() { return SystemClock().time; }

}  // namespace plat
