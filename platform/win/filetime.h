#pragma once
// FILETIME: 100-nanosecond intervals since 1601-01-01 (UTC unless a caller
// says local), split in two 32-bit halves as on the real platform.
#include "platform/core/wintypes.h"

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
