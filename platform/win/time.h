#pragma once
// The machine's clock, time zone and the user's date and time formats. They go
// through the platform so that tests can fix them: by default the clock runs
// (host clock), the time zone is UTC and the formats are "M/d/yyyy" and
// "h:mm:ss tt"; a machine reset restores these defaults.
#include <cstdint>
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/filetime.h"

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;      // 1..12
  WORD wDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

PLATFORM_API void GetLocalTime(SYSTEMTIME* time);
PLATFORM_API void GetSystemTime(SYSTEMTIME* time);
// FALSE (ERROR_INVALID_PARAMETER) for fields out of range.
PLATFORM_API BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);
PLATFORM_API BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time);
PLATFORM_API BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
PLATFORM_API BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
// Milliseconds of the machine's clock (it stands still while the time is
// fixed, so timers wait for a test to move it on).
PLATFORM_API std::uint64_t GetTickCount64();

namespace plat {

// Stops the clock at this local time (GetLocalTime gives it, GetSystemTime
// the same moment in UTC) until cleared or the machine is reset.
PLATFORM_API void SetFixedTime(const SYSTEMTIME& local);
PLATFORM_API void ClearFixedTime();
// The machine's time zone: local time = UTC + offset.
PLATFORM_API void SetUtcOffsetMinutes(int minutes);
PLATFORM_API int UtcOffsetMinutes();
// The user's short date and time formats, in the platform's picture syntax
// (d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, t tt, 'text').
PLATFORM_API void SetUserDateTimeFormat(const char* shortDate, const char* time);
PLATFORM_API std::string UserShortDateFormat();
PLATFORM_API std::string UserTimeFormat();

}  // namespace plat
