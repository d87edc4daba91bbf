/*
 * Gathers system facts for CUtiFunc: the Windows version text for the support mail, a shell folder
 * path, and the font-map auto-load settings. GetWindowsVersionText asks GetVersionEx for the
 * extended structure and falls back to the plain one. It then joins three parts: the system's
 * name; for NT only, the edition, read from the suite fields when the extended call worked and
 * from the registry's ProductType otherwise; and a build line. The three other calls each return
 * on their own.
 */
#include <cstdio>
#include <string>

#include "cad/model/util/model_helpers.h"
#include "common/registry.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/cfgvar.h"
#include "platform/core/textconv.h"
#include "platform/win/os_version.h"
#include "platform/win/registry.h"
#include "platform/win/shell_folders.h"

namespace {

constexpr const char* kProductOptionsKey = "SYSTEM\\CurrentControlSet\\Control\\ProductOptions";
constexpr DWORD kProductTypeChars = 80;
constexpr const char* kFontMapVariable = "VELMORA_ZQ_GFM";

// The platform's names of the old version numbers.
std::string SystemName(const OSVERSIONINFOEX& v) {
  std::string text;
  // Win32s returns at once; the other platforms build up the text.
  if (v.dwPlatformId == VER_PLATFORM_WIN32s) return "Microsoft Win32s ";
  // The second character of the service-pack text is the letter tested below, so " C" gives 'C';
  // an empty text gives '\0'.
  const char servicePackLetter = v.szCSDVersion[0] != '\0' ? v.szCSDVersion[1] : '\0';
  if (v.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (v.dwMajorVersion == 4 && v.dwMinorVersion == 0) {
      text += "Microsoft Windows 95 ";
      if (servicePackLetter == 'C' || servicePackLetter == 'B') text += "OSR2 ";
    }
    if (v.dwMajorVersion == 4 && v.dwMinorVersion == 10) {
      text += "Microsoft Windows 98 ";
      if (servicePackLetter == 'A') text += "SE ";
    }
    if (v.dwMajorVersion == 4 && v.dwMinorVersion == 90) text += "Microsoft Windows Me ";
    return text;
  }
  if (v.dwPlatformId != VER_PLATFORM_WIN32_NT) return text;  // no other platform has a name
  // Major 4 or lower is named NT. NT versions other than 5.0 and 5.1 above that get an empty name,
  // and only the edition and build follow.
  if (v.dwMajorVersion <= 4) text += "Microsoft Windows NT ";
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) text += "Microsoft Windows 2000 ";
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1) text += "Microsoft Windows XP ";
  return text;
}

// Without the extended structure the edition is in the registry.
std::string EditionFromRegistry() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return {};
  }
  char type[kProductTypeChars] = {};
  DWORD size = sizeof type - 1;  // keeps a terminator whatever is stored
  DWORD valueType = 0;
  const LSTATUS status =
      RegQueryValueEx(key, "ProductType", nullptr, &valueType, reinterpret_cast<BYTE*>(type), &size);
  RegCloseKey(key);
  // Only a REG_SZ value is used; any other type, or a failed query, gives no edition.
  if (status != ERROR_SUCCESS || valueType != REG_SZ) return {};
  const std::string product(type);
  // The value is compared without regard to case; an unknown product type gives an empty edition.
  if (plat::EqualsNoCase(product, "WINNT")) return "Professional ";
  if (plat::EqualsNoCase(product, "LANMANNT")) return "Server ";
  if (plat::EqualsNoCase(product, "SERVERNT")) return "Advanced Server ";
  return {};
}

std::string EditionFromSuite(const OSVERSIONINFOEX& v) {
  if (v.wProductType == VER_NT_WORKSTATION) {
    // A workstation is Personal only when the personal suite bit is set.
    return (v.wSuiteMask & VER_SUITE_PERSONAL) ? "Personal " : "Professional ";
  }
  if (v.wProductType == VER_NT_SERVER) {
    // Datacenter is tested before enterprise, so a mask with both bits set names DataCenter.
    if (v.wSuiteMask & VER_SUITE_DATACENTER) return "DataCenter Server ";
    if (v.wSuiteMask & VER_SUITE_ENTERPRISE) return "Advanced Server ";
    return "Server ";
  }
  return {};
}

std::string BuildLine(const OSVERSIONINFOEX& v) {
  char line[256];
  // Above major 4 only the low 16 bits of the build number are shown; for example, 0x05010A28
  // prints as 2600. Version 4 and below also shows major.minor and the full number.
  if (v.dwMajorVersion > 4) {
    std::snprintf(line, sizeof line, "%s (Build %d)\n", v.szCSDVersion,
                  static_cast<int>(v.dwBuildNumber & 0xFFFF));
  } else {
    std::snprintf(line, sizeof line, "version %d.%d %s (Build %d)\n", static_cast<int>(v.dwMajorVersion),
                  static_cast<int>(v.dwMinorVersion), v.szCSDVersion, static_cast<int>(v.dwBuildNumber));
  }
  return line;
}

}  // namespace

std::string CUtiFunc::GetWindowsVersionText() {
  OSVERSIONINFOEX v{};
  v.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEX);
  bool extended = GetVersionEx(&v) != FALSE;
  if (!extended) {
    // The reset clears anything the failed call wrote, so the extended-only fields read as zero.
    v = OSVERSIONINFOEX{};
    v.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    if (!GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&v))) return {};
  }
  // Forces a terminator in case the service-pack text fills its array.
  v.szCSDVersion[sizeof v.szCSDVersion - 1] = '\0';
  std::string text = SystemName(v);
  // Non-NT platforms get only the name, with no edition or build line.
  if (v.dwPlatformId != VER_PLATFORM_WIN32_NT) return text;
  text += extended ? EditionFromSuite(v) : EditionFromRegistry();
  text += BuildLine(v);
  return text;
}

int CUtiFunc::GetSpecialFolder(std::string& path, int csidl) {
  char folder[MAX_PATH + 1] = {};
  // A failed call, or an empty folder below, returns 0 and leaves path as it was.
  if (FAILED(SHGetFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return 0;
  folder[MAX_PATH] = '\0';
  if (folder[0] == '\0') return 0;
  path = AddTrailingBackslash(folder);
  return 1;
}

void CUtiFunc::GetAutoFontMapFile(int& autoLoad, std::string& path) {
  // The default of 0 is what the registry helper is given for when the value is absent. path is
  // set only when the host returns a variable buffer, which is then freed.
  autoLoad = CRegistry::GetInt("Gridora", "AutoLoadFontMap", 0);
  if (char* value = mdlSystem_getExpandedCfgVar(kFontMapVariable)) {
    path = value;
    mdlSystem_freeCfgVarBuffer(value);
  }
}
