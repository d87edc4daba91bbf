/*
 * Binds the document-management component's library. ComponentPath reads the installed path from
 * the machine's product key. LoadGridoraPW loads the library, unless a module with that base name
 * is loaded already, and calls its InitializePW export with Excel's application.
 * OpenThroughComponent later looks up OpenWorkbookFromPWDatasource2 in the same handle to open a
 * workbook. Loading failures show a box and return 0, while a missing path or an already loaded
 * module returns 0 silently.
 */
#include "addin/component_binding.h"

#include <cstdio>
#include <string>

#include "common/install_path.h"
#include "platform/com/bstr.h"
#include "platform/core/textconv.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"

namespace {

constexpr char kComponentPathValue[] = "GridoraPWPath";
constexpr char kInitializeExport[] = "InitializePW";
constexpr char kOpenExport[] = "OpenWorkbookFromPWDatasource2";

using InitializeFn = int (*)(IUnknown*);
using OpenFn = int (*)(const WCHAR*, int, BSTR*);

// The installed component's path (up to MAX_PATH characters); empty when the
// installation wrote none.
std::string ComponentPath() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMachineProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char path[MAX_PATH + 1] = {};
  // The buffer is one byte longer than the size passed and is zeroed, so a value that fills all
  // MAX_PATH bytes without a terminator still ends in NUL.
  DWORD size = MAX_PATH;
  DWORD type = REG_NONE;
  const LSTATUS status = RegQueryValueEx(key, kComponentPathValue, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::string(path) : std::string();
}

// The library's file name without folder and extension.
std::string ModuleBaseName(const std::string& path) {
  // With no separator, npos + 1 wraps to 0 and the whole name is kept; a path ending in comp.dll
  // gives comp.
  std::string name = path.substr(path.find_last_of("\\/") + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void ShowBox(const std::string& text) { AfxMessageBox(text.c_str()); }

}  // namespace

int LoadGridoraPW(CApplication& application, HMODULE& module) {
  const std::string path = ComponentPath();
  if (path.empty()) return 0;
  if (!PathFileExists(path.c_str())) {
    ShowBox("Cannot find " + path + ".");
    return 0;
  }
  // Loaded already (as Excel's COM add-in): used through its object instead.
  if (GetModuleHandle(ModuleBaseName(path).c_str())) return 0;
  HMODULE loaded = LoadLibrary(path.c_str());
  if (!loaded) {
    ShowBox("Failed to Load " + path + ": " + std::to_string(GetLastError()) + ".");
    return 0;
  }
  // The handle is stored before InitializePW is looked up, so the caller keeps it even when
  // starting fails.
  module = loaded;
  const auto initialize = reinterpret_cast<InitializeFn>(GetProcAddress(module, kInitializeExport));
  if (!initialize) {
    ShowBox("Cannot find InitializePW function.");
    return 0;
  }
  if (!initialize(application.m_lpDispatch)) {
    ShowBox("Cannot initialize PW functions.");
    return 0;
  }
  return 1;
}

HRESULT OpenThroughComponent(HMODULE module, const std::string& workbook, long fetchFlags, std::string* message) {
  if (!module) return S_FALSE;
  const auto open = reinterpret_cast<OpenFn>(GetProcAddress(module, kOpenExport));
  if (!open) {
    if (message) *message = "Cannot find OpenWorkbookFromPWDatasource2 function.";
    return S_FALSE;
  }
  BSTR text = nullptr;
  const int opened = open(plat::Utf8ToUtf16(workbook).c_str(), static_cast<int>(fetchFlags), &text);
  // Any text the component returns replaces the message, also when the open succeeded.
  if (text) {
    if (message) *message = plat::Utf16ToUtf8(text);
    SysFreeString(text);
  }
  // Only a return of exactly 1 counts as opened; any other value gives S_FALSE.
  return opened == 1 ? S_OK : S_FALSE;
}
