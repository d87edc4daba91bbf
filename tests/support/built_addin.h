#pragma once
// The built add-in as the desktop installs it: registered by its own
// DllRegisterServer and enabled for Excel (LoadBehavior 3), and a workbook
// opened in the Excel that runs (the one a receiver started).
#include <string>

#include "platform/com/dispatch_driver.h"
#include "platform/com/running_objects.h"
#include "platform/com/variant.h"
#include "platform/excel/addin_host.h"
#include "platform/excel/excel_application.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"

namespace gridora::testing {

inline constexpr char kBuiltAddinProgId[] = "Gridora.qnGridoraV8i";

// A file of the build's installation folder, as a Windows path.
inline std::string BuiltFilePath(const char* fileName) {
  return plat::WindowsPathFromHost(std::string(GRIDORA_BIN_DIR) + "/" + fileName);
}

// Runs a built library's DllRegisterServer; false when it does not load or
// register.
inline bool RunDllRegisterServer(const char* fileName) {
  HMODULE library = LoadLibrary(BuiltFilePath(fileName).c_str());
  if (!library) return false;
  const auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"));
  const bool registered = registerServer && registerServer() == S_OK;
  FreeLibrary(library);
  return registered;
}

// False when the library does not load or register.
inline bool RegisterBuiltAddin() {
  const bool registered = RunDllRegisterServer("qnGridoraV8i.dll");
  HKEY key = nullptr;
  const std::string listing = std::string(plat::kExcelAddinsKey) + "\\" + kBuiltAddinProgId;
  if (!registered || RegOpenKeyEx(HKEY_CURRENT_USER, listing.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return false;
  const DWORD loadBehavior = 3;
  RegSetValueEx(key, "LoadBehavior", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&loadBehavior),
                sizeof loadBehavior);
  RegCloseKey(key);
  return true;
}

// The document-management component registered by its own DllRegisterServer,
// which lists it for Excel too.
inline bool RegisterBuiltComponent() { return RunDllRegisterServer("GridoraPW.dll"); }

// The running Excel with the workbook at `path` open; null when none runs.
inline COleDispatchDriver OpenInRunningExcel(const char* path) {
  IUnknown* running = nullptr;
  if (GetActiveObject(CLSID_ExcelApplication, nullptr, &running) != S_OK) return {};
  COleDispatchDriver app(static_cast<IDispatch*>(running));
  IDispatch* books = nullptr;
  app.GetProperty(excel_dispid::kWorkbooks, VT_DISPATCH, &books);
  COleDispatchDriver booksDriver(books);
  VARIANT file = plat::MakeVariantBstr(path);
  IDispatch* opened = nullptr;
  booksDriver.InvokeHelper(excel_dispid::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, {file});
  VariantClear(&file);
  COleDispatchDriver book(opened);
  return app;
}

}  // namespace gridora::testing
