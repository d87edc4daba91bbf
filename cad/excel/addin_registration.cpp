// The spreadsheet add-in's registration for a session: its COM class
// (registered from the common add-ins folder when missing), Excel's list of
// disabled add-ins, and Excel's add-in key that makes Excel load it.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "cad/excel/excel_environment.h"
#include "cad/excel/resiliency_search.h"
#include "cad/model/util/product_texts.h"
#include "cad/model/util/uti_func.h"
#include "common/registry.h"
#include "platform/cad/message_box.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "platform/win/shell_folders.h"

namespace {

constexpr char kAddinsSubfolder[] = "Microsoft\\AddIns\\";
constexpr char kDllExtension[] = ".dll";
constexpr char kRegisterExport[] = "DllRegisterServer";
constexpr char kLoadFailedFormat[] = "Failed to Load %s: %d.";
constexpr char kRegisterFailed[] = "Failed to register the Gridora.";
using gridora::kProductTitle;
constexpr char kStillUnregistered[] =
    "Gridora failed to start Excel.\n\nThis may be due to one of the following reasons:\n"
    "1. Make sure Excel 2000 or higher is installed.\n"
    "2. There may be something wrong with your Excel. Here are two ways to fix this issue:\n"
    "    a. Run your Microsoft Office Setup to repair your office - restore your office to its "
    "original state.\n"
    "    b. Uninstall your Excel and reinstall it.\n\n"
    "Notes:\n"
    ". Both ways will keep your office customized GUI and data files.\n"
    ". For isolation purposes, please consider using other computer to do the same task.";

constexpr int kAddinLoadAtStart = 3;
constexpr int kCommandLineSafe = 1;

// Excel's Resiliency keys, in the order they are cleared.
constexpr std::array<const char*, 8> kResiliencyKeys = {
    "Software\\Microsoft\\Office\\14.0\\Excel\\Resiliency\\DisabledItems",
    "Software\\Microsoft\\Office\\15.0\\Excel\\Resiliency\\DisabledItems",
    "Software\\Microsoft\\Office\\16.0\\Excel\\Resiliency\\DisabledItems",
    "Software\\Microsoft\\Office\\17.0\\Excel\\Resiliency\\DisabledItems",
    "Software\\Microsoft\\Office\\14.0\\Excel\\Resiliency\\StartupItems",
    "Software\\Microsoft\\Office\\15.0\\Excel\\Resiliency\\StartupItems",
    "Software\\Microsoft\\Office\\16.0\\Excel\\Resiliency\\StartupItems",
    "Software\\Microsoft\\Office\\17.0\\Excel\\Resiliency\\StartupItems",
};
constexpr DWORD kValueNameChars = 260;
constexpr DWORD kValueDataBytes = 1024;

bool AddinClassRegistered() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, kAddinClsidKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

using RegisterServerFn = HRESULT (*)();

// Loads the add-in library and lets it register itself; false after a
// message box (none when the library is missing).
bool RegisterAddinLibrary() {
  const std::string path = GetAddinDllPath();
  if (path.empty() || !PathFileExists(path.c_str())) return false;
  const HMODULE library = LoadLibrary(path.c_str());
  if (!library) {
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, kLoadFailedFormat, path.c_str(), static_cast<int>(GetLastError()));
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, text, MSGBOX_ICON_INFORMATION);
    return false;
  }
  const auto registerServer = reinterpret_cast<RegisterServerFn>(GetProcAddress(library, kRegisterExport));
  if (!registerServer || registerServer() != S_OK) {
    mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, kRegisterFailed, MSGBOX_ICON_CRITICAL);
    FreeLibrary(library);
    return false;
  }
  FreeLibrary(library);
  if (!AddinClassRegistered()) {
    mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, kProductTitle, kStillUnregistered, MSGBOX_ICON_CRITICAL);
    return false;
  }
  return true;
}

// Excel loads the add-in at its start while this key says 3. The root stays
// on Excel's key; the caller points it back.
void WriteExcelAddinKey() {
  CRegistry::SetRoot(HKEY_CURRENT_USER, kExcelAddinsCompany);
  CRegistry::SetString(kExcelAddinSection, "FriendlyName", kAddinName);
  CRegistry::SetString(kExcelAddinSection, "Description", kAddinName);
  CRegistry::SetInt(kExcelAddinSection, "LoadBehavior", kAddinLoadAtStart);
  CRegistry::SetInt(kExcelAddinSection, "CommandLineSafe", kCommandLineSafe);
}

// Names of the key's values whose data names the add-in. Values that cannot
// be read (longer data among them) are skipped.
std::vector<std::string> ValuesNaming(HKEY key, DWORD valueCount, const char* addinName) {
  std::vector<std::string> found;
  for (DWORD index = 0; index < valueCount; ++index) {
    char name[kValueNameChars] = {};
    DWORD nameLength = kValueNameChars;
    std::array<std::byte, kValueDataBytes> data{};
    DWORD dataSize = kValueDataBytes;
    if (RegEnumValue(key, index, name, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                     &dataSize) != ERROR_SUCCESS)
      continue;
    if (ResiliencyDataNames(std::span(data.data(), dataSize), addinName)) found.emplace_back(name, nameLength);
  }
  return found;
}

// Deleting only after the enumeration keeps its indexes valid.
void ClearResiliencyKey(HKEY key, const char* addinName) {
  DWORD valueCount = 0;
  if (RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, nullptr, nullptr,
                      nullptr, nullptr) != ERROR_SUCCESS ||
      valueCount == 0)
    return;
  for (const std::string& name : ValuesNaming(key, valueCount, addinName)) RegDeleteValue(key, name.c_str());
}

}  // namespace

int EnsureAddinRegistered() {
  if (!AddinClassRegistered() && !RegisterAddinLibrary()) return 0;
  ClearExcelResiliency(kAddinName);
  WriteExcelAddinKey();
  return 1;
}

void ClearExcelResiliency(const char* addinName) {
  for (const char* path : kResiliencyKeys) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) continue;
    ClearResiliencyKey(key, addinName);
    RegCloseKey(key);
  }
}

std::string GetAddinDllPath() {
  std::string folder;
  if (!GetCommonAddinsFolder(folder)) return {};
  return folder + kAddinName + kDllExtension;
}

int GetCommonAddinsFolder(std::string& folder) {
  std::string common;
  if (!CUtiFunc::GetSpecialFolder(common, CSIDL_COMMON_APPDATA)) return 0;
  folder = common + kAddinsSubfolder;
  return 1;
}
