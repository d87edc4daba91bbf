/*
 * Answers GetVersionEx from one process-wide OsVersionSetting. It starts as DefaultOsVersion, can
 * be replaced by SetOsVersion, and goes back to the default on every machine reset through the
 * hook registered at load. Both overloads first check the caller's dwOSVersionInfoSize and hand
 * off to each other when it names the other structure, so either structure may come through either
 * pointer type. The caller's size field is never overwritten.
 */
#include "platform/win/os_version.h"

#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/win/last_error.h"

namespace {

constexpr DWORD kWindows7Major = 6;
constexpr DWORD kWindows7Minor = 1;
constexpr DWORD kWindows7Sp1Build = 7601;
constexpr WORD kSuiteSingleUserTerminal = 0x0100;

// A function-local static, so the setting exists before the reset hook or any caller touches it,
// whatever order the globals start in.
plat::OsVersionSetting& Current() {
  static plat::OsVersionSetting setting = plat::DefaultOsVersion();
  return setting;
}

// The int exists only so the lambda runs during static initialisation and registers the reset
// hook.
const int osVersionRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Current() = plat::DefaultOsVersion(); });
  return 0;
}();

BOOL RefuseSize() {
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return FALSE;
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEX)) {
    // Callers on the real platform pass the extended structure through this
    // pointer type; its storage is the caller's larger structure.
    return GetVersionEx(reinterpret_cast<OSVERSIONINFOEX*>(info));
  }
  if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) return RefuseSize();
  // Copies every field after dwOSVersionInfoSize. The basic structure is a prefix of the extended
  // one, with the same fields in the same order, so 148 - 4 = 144 bytes of the stored setting line
  // up with the caller's.
  std::memcpy(reinterpret_cast<char*>(info) + sizeof(DWORD),
              reinterpret_cast<const char*>(&Current().version) + sizeof(DWORD),
              sizeof(OSVERSIONINFO) - sizeof(DWORD));
  return TRUE;
}

BOOL GetVersionEx(OSVERSIONINFOEX* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFO)) {
    return GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(info));
  }
  // With extendedAvailable false, a request for the extended structure gets the same error as a
  // wrong size.
  if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEX) || !Current().extendedAvailable) {
    return RefuseSize();
  }
  // The whole-struct copy brings in the stored size field, so the caller's value is saved and put
  // back.
  const DWORD size = info->dwOSVersionInfoSize;
  *info = Current().version;
  info->dwOSVersionInfoSize = size;
  return TRUE;
}

namespace plat {

void SetOsVersion(const OsVersionSetting& setting) { Current() = setting; }

OsVersionSetting DefaultOsVersion() {
  OsVersionSetting setting{};
  OSVERSIONINFOEX& v = setting.version;
  v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEX);
  v.dwMajorVersion = kWindows7Major;
  v.dwMinorVersion = kWindows7Minor;
  v.dwBuildNumber = kWindows7Sp1Build;
  v.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::strcpy(v.szCSDVersion, "Service Pack 1");
  v.wServicePackMajor = 1;
  v.wSuiteMask = kSuiteSingleUserTerminal;
  v.wProductType = VER_NT_WORKSTATION;
  setting.extendedAvailable = true;
  return setting;
}

}  // namespace plat
