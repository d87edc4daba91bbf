/*
 * Finds and loads the component DLL whose location the machine-wide registry value GridoraPWPath
 * holds. ComponentPathValue reads the raw value, ComponentLibraryPath turns a folder into a file
 * path, and LoadComponentLibrary checks that the file exists, loads it and reports either failure
 * in a box captioned Gridora.
 */
#include "cad/dialogs/component_library.h"

#include <cstdio>
#include <vector>

#include "cad/dialogs/font_map_dialogs.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"

namespace {

constexpr char kLibraryKeyFormat[] = "SOFTWARE\\%s\\%s";
constexpr char kCompanyPath[] = "Velmora\\VelmoraQNV8i";
constexpr char kLibraryProductName[] = "Gridora";
constexpr char kComponentPathValue[] = "GridoraPWPath";
constexpr char kComponentFileName[] = "GridoraPW.dll";
constexpr char kLibraryMessageCaption[] = "Gridora";
constexpr char kFailedLoadFormat[] = "Failed to Load %s: %d.";
// Room for the error number in the failed-load text.
constexpr std::size_t kNumberChars = 16;

// GridoraPWPath (up to 260 bytes); empty when the key or the value is missing.
std::string ComponentPathValue() {
  // The key path is SOFTWARE, the company path and the product name joined by backslashes, opened
  // under HKEY_LOCAL_MACHINE for querying only.
  char keyPath[MAX_PATH];
  std::snprintf(keyPath, sizeof keyPath, kLibraryKeyFormat, kCompanyPath, kLibraryProductName);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  char value[MAX_PATH] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  const LSTATUS status = RegQueryValueEx(key, kComponentPathValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return {};
  // Ends the text even when the stored value filled all 260 bytes without a terminator.
  value[sizeof value - 1] = '\0';
  return value;
}

}  // namespace

std::string ComponentLibraryPath() {
  std::string value = ComponentPathValue();
  if (value.empty()) return value;
  // A value that does not end in a backslash and is no existing folder is taken as the file
  // itself: C:\Tools stays as it is when it is not a folder, and becomes C:\Tools\GridoraPW.dll
  // when it is.
  if (value.back() != '\\' && !PathIsDirectory(value.c_str())) return value;
  if (value.back() != '\\') value += '\\';
  return value + kComponentFileName;
}

HMODULE LoadComponentLibrary(HWND owner, const std::string& path) {
  if (!PathFileExists(path.c_str())) {
    fontmap_dialogs::ShowCannotFind(owner, path, kLibraryMessageCaption, MB_ICONINFORMATION);
    return nullptr;
  }
  const HMODULE component = LoadLibrary(path.c_str());
  if (!component) {
    // sizeof the format already counts its %s and %d characters and the terminator, so the path
    // length plus 16 leaves room for the error number.
    std::vector<char> text(sizeof kFailedLoadFormat + path.size() + kNumberChars);
    std::snprintf(text.data(), text.size(), kFailedLoadFormat, path.c_str(), static_cast<int>(GetLastError()));
    MessageBox(owner, text.data(), kLibraryMessageCaption, MB_ICONINFORMATION);
  }
  return component;
}
