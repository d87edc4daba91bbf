/*
 * Converts between CTime's Unix seconds and FILETIME in whole seconds. Local fields are built or
 * read by shifting by plat::UtcOffsetMinutes. Field constructors and getters go through SYSTEMTIME
 * and the time.cpp conversions, so they share its range checks. Because the getters read the
 * current offset, changing the offset changes the fields reported for the same stored value.
 */
#include "platform/win/time_value.h"

#include <cstdint>

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

std::int64_t UnixSecondsOf(const FILETIME& time) {
  // Integer division drops the sub-second ticks before the epoch shift.
  return static_cast<std::int64_t>(FileTimeToUInt64(time) / kFileTimeTicksPerSecond) - kFileTimeEpochToUnixSeconds;
}

bool FileTimeOf(std::int64_t unixSeconds, FILETIME& time) {
  // Moments before 1601 have no FILETIME.
  if (unixSeconds < -kFileTimeEpochToUnixSeconds) return false;
  time = FileTimeFromUInt64(static_cast<ULONGLONG>(unixSeconds + kFileTimeEpochToUnixSeconds) * kFileTimeTicksPerSecond);
  return true;
}

}  // namespace

CTime::CTime(const FILETIME& time) : m_time(static_cast<std::time_t>(UnixSecondsOf(time))) {}

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME local;
  local.wYear = static_cast<WORD>(year);
  local.wMonth = static_cast<WORD>(month);
  local.wDay = static_cast<WORD>(day);
  local.wHour = static_cast<WORD>(hour);
  local.wMinute = static_cast<WORD>(minute);
  local.wSecond = static_cast<WORD>(second);
  FILETIME file;
  // Milliseconds and day of week stay 0; invalid fields leave m_time at its default 0.
  if (!SystemTimeToFileTime(&local, &file)) return;  // out of range: the epoch
  m_time = static_cast<std::time_t>(UnixSecondsOf(file) - plat::UtcOffsetMinutes() * kSecondsPerMinute);
}

CTime CTime::GetCurrentTime() {
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  FILETIME file;
  SystemTimeToFileTime(&utc, &file);
  return CTime(file);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& time) const {
  FILETIME local;
  const std::int64_t seconds = static_cast<std::int64_t>(m_time) + plat::UtcOffsetMinutes() * kSecondsPerMinute;
  return FileTimeOf(seconds, local) && FileTimeToSystemTime(&local, &time);
}

SYSTEMTIME CTime::Local() const {
  SYSTEMTIME time;
  // The result is ignored, so a value before 1601 reports all-zero fields.
  GetAsSystemTime(time);
  return time;
}

int CTime::GetYear() const { return Local().wYear; }
int CTime::GetMonth() const { return Local().wMonth; }
int CTime::GetDay() const { return Local().wDay; }
int CTime::GetHour() const { return Local().wHour; }
int CTime::GetMinute() const { return Local().wMinute; }
int CTime::GetSecond() const { return Local().wSecond; }
