#pragma once
// The class library's whole-second time value: seconds since 1970-01-01 UTC,
// broken down in the machine's time zone (platform/win/time.h). A value
// converts to a date-time value through GetTime or GetAsSystemTime, both of
// which give the same local moment.
#include <ctime>

#include "platform/core/export.h"
#include "platform/win/filetime.h"
#include "platform/win/time.h"

class PLATFORM_API CTime {
 public:
  CTime() = default;  // the epoch
  explicit CTime(std::time_t time) : m_time(time) {}
  // A file time is UTC; the fraction of a second is dropped.
  explicit CTime(const FILETIME& time);
  // Local fields.
  CTime(int year, int month, int day, int hour, int minute, int second);

  static CTime GetCurrentTime();

  std::time_t GetTime() const { return m_time; }
  // Local fields; false for a moment before the file time epoch.
  bool GetAsSystemTime(SYSTEMTIME& time) const;
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  bool operator==(const CTime& other) const { return m_time == other.m_time; }
  bool operator!=(const CTime& other) const { return m_time != other.m_time; }
  bool operator<(const CTime& other) const { return m_time < other.m_time; }

 private:
  SYSTEMTIME Local() const;

  std::time_t m_time = 0;
};
