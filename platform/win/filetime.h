#pragma once
// FILETIME: 100-nanosecond intervals since 1601-01-01 (UTC unless a caller
// says local), split in two 32-bit halves as on the real platform.
#include <cstdint>

#include "platform/core/wintypes.h"

inline constexpr std::int64_t kFileTimeTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
inline constexpr std::int64_t kFileTimeEpochToUnixSeconds = 11644473600;

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

inline ULONGLONG FileTimeToUInt64(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline FILETIME FileTimeFromUInt64(ULONGLONG value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}
