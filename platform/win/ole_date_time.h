#pragma once
// A date and time with a status, as the class library's date-time value keeps
// it: days since 1899-12-30 with the time of day as the fraction (for dates
// before 1899-12-30 the fraction still counts forward from midnight), years 100
// to 9999. An out-of-range date or unreadable text gives the status `invalid`.
// Text goes through the user's date and time formats (platform/win/time.h).
#include <ctime>
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/filetime.h"
#include "platform/win/time.h"

using DATE = double;
using LCID = DWORD;

// Flags of ParseDateTime and Format.
inline constexpr DWORD VAR_TIMEVALUEONLY = 0x1;
inline constexpr DWORD VAR_DATEVALUEONLY = 0x2;
inline constexpr LCID LANG_USER_DEFAULT = 0x0400;

class PLATFORM_API COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;  // 1899-12-30 00:00:00, valid
  COleDateTime(DATE value);  // NOLINT: converts as the class library's does
  COleDateTime(int year, int month, int day, int hour, int minute, int second);
  explicit COleDateTime(const SYSTEMTIME& time);
  // A file time is UTC; the value holds it as local time.
  explicit COleDateTime(const FILETIME& time);
  // Seconds since 1970-01-01 UTC, held as local time.
  explicit COleDateTime(std::time_t time);

  static COleDateTime GetCurrentTime();

  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus status) { m_status = status; }
  // 0 on success; 1 (and the status invalid) for fields out of range.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

  // Fields of a valid value; -1 (AFX_OLE_DATETIME_ERROR) otherwise.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday
  bool GetAsSystemTime(SYSTEMTIME& time) const;

  // Reads text in the user's formats (date, time, or both; month names and a
  // four-digit year first are accepted too). False, with the value 0 and the
  // status invalid, when it cannot.
  bool ParseDateTime(const char* text, DWORD flags = 0, LCID locale = LANG_USER_DEFAULT);
  // The user's date and time formats: the date alone when the time is
  // midnight, the time alone on day 0; "Invalid DateTime" for an invalid value.
  std::string Format(DWORD flags = 0, LCID locale = LANG_USER_DEFAULT) const;
  // strftime-style: %Y %y %m %d %H %I %M %S %p %A %a %B %b %j %%; "%#d" drops
  // leading zeros.
  std::string Format(const char* format) const;

  operator DATE() const { return m_dt; }  // NOLINT
  COleDateTime& operator=(DATE value);

  bool operator==(const COleDateTime& other) const;
  bool operator!=(const COleDateTime& other) const { return !(*this == other); }
  bool operator<(const COleDateTime& other) const;
  bool operator>(const COleDateTime& other) const { return other < *this; }
  bool operator<=(const COleDateTime& other) const { return !(other < *this); }
  bool operator>=(const COleDateTime& other) const { return !(*this < other); }

  // Public as in the class library.
  DATE m_dt = 0;
  DateTimeStatus m_status = valid;
};
