#pragma once
// The operating system's version as GetVersionEx reports it. The simulated
// machine reports Windows 7 Service Pack 1 (6.1.7601, a workstation) unless a
// test or the host sets another version.
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

inline constexpr BYTE VER_NT_WORKSTATION = 1;
inline constexpr BYTE VER_NT_DOMAIN_CONTROLLER = 2;
inline constexpr BYTE VER_NT_SERVER = 3;

inline constexpr WORD VER_SUITE_ENTERPRISE = 0x0002;
inline constexpr WORD VER_SUITE_DATACENTER = 0x0080;
inline constexpr WORD VER_SUITE_PERSONAL = 0x0200;

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];  // service pack text
};

struct OSVERSIONINFOEX {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};

static_assert(sizeof(OSVERSIONINFO) == 148);
static_assert(sizeof(OSVERSIONINFOEX) == 156);

// Fills the structure whose size the caller set in dwOSVersionInfoSize (148 or
// 156). Any other size: FALSE, last error ERROR_INSUFFICIENT_BUFFER, the
// structure untouched.
PLATFORM_API BOOL GetVersionEx(OSVERSIONINFO* info);
PLATFORM_API BOOL GetVersionEx(OSVERSIONINFOEX* info);

namespace plat {

struct OsVersionSetting {
  OSVERSIONINFOEX version;  // dwOSVersionInfoSize is ignored
  // An old system knows only the basic structure: asking for the extended one
  // fails as a wrong size does.
  bool extendedAvailable = true;
};

// The version the machine reports from now on (until the next reset).
PLATFORM_API void SetOsVersion(const OsVersionSetting& setting);
PLATFORM_API OsVersionSetting DefaultOsVersion();

}  // namespace plat
