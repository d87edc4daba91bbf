/*
 * Checks whether the add-in's registration on this machine is whole, and when only part of it is
 * there, has the installed add-in register itself again. RegistrationEntries lists the registry
 * keys and values the registration writes, Present tests one of them, and
 * CompleteAddinRegistration walks that list. A missing first entry (the class key) leaves the
 * machine alone, and so does a complete set. Anything in between calls RegisterAgain, which loads
 * the DLL from its installed path and runs its DllRegisterServer.
 */
#include "host/addin_registration.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addin/addin_identity.h"
#include "host/host_error.h"
#include "platform/com/guid.h"
#include "platform/excel/addin_host.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"

namespace gridora::host {
namespace {

// RegisterAgain loads only this installed copy, and its error messages name this path.
constexpr const char* kInstalledAddin = "C:\\ProgramData\\Microsoft\\AddIns\\qnGridoraV8i.dll";
constexpr const char* kRegisterEntry = "DllRegisterServer";
using RegisterServerFn = HRESULT (*)();

// A key, and a value of it ("" the default value; null: the key alone).
struct Entry {
  // Hive of the key: the classes root for the COM class, ProgID, type-library and interface keys,
  // and the current user for Excel's add-in listing.
  HKEY root;
  std::string key;
  const char* value;
};

// The class key's default value must stay the first entry: CompleteAddinRegistration reads its
// absence as "never registered" and then does nothing.
std::vector<Entry> RegistrationEntries() {
  const std::string classKey = "CLSID\\" + plat::GuidToString(CLSID_XZQAddin);
  const std::string typeLib = "TypeLib\\" + plat::GuidToString(LIBID_XGRIDORALib) + "\\" + kTypeLibVersion;
  const std::string face = "Interface\\" + plat::GuidToString(IID_IXZQAddin);
  const std::string listing = std::string(plat::kExcelAddinsKey) + "\\" + kAddinProgId;
  const std::string progId = kAddinProgId, versioned = kAddinVersionedProgId;
  return {
      {HKEY_CLASSES_ROOT, classKey, ""},
      {HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", ""},
      {HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", "ThreadingModel"},
      {HKEY_CLASSES_ROOT, classKey + "\\ProgID", ""},
      {HKEY_CLASSES_ROOT, classKey + "\\Programmable", nullptr},
      {HKEY_CLASSES_ROOT, classKey + "\\TypeLib", ""},
      {HKEY_CLASSES_ROOT, classKey + "\\VersionIndependentProgID", ""},
      {HKEY_CLASSES_ROOT, progId, ""},
      {HKEY_CLASSES_ROOT, progId + "\\CLSID", ""},
      {HKEY_CLASSES_ROOT, progId + "\\CurVer", ""},
      {HKEY_CLASSES_ROOT, versioned, ""},
      {HKEY_CLASSES_ROOT, versioned + "\\CLSID", ""},
      {HKEY_CLASSES_ROOT, typeLib, ""},
      {HKEY_CLASSES_ROOT, typeLib + "\\" + kTypeLibLocale + "\\win32", ""},
      {HKEY_CLASSES_ROOT, typeLib + "\\FLAGS", ""},
      {HKEY_CLASSES_ROOT, typeLib + "\\HELPDIR", ""},
      {HKEY_CLASSES_ROOT, face, ""},
      {HKEY_CLASSES_ROOT, face + "\\ProxyStubClsid32", ""},
      {HKEY_CLASSES_ROOT, face + "\\TypeLib", ""},
      {HKEY_CLASSES_ROOT, face + "\\TypeLib", "Version"},
      {HKEY_CURRENT_USER, listing, "FriendlyName"},
      {HKEY_CURRENT_USER, listing, "Description"},
      {HKEY_CURRENT_USER, listing, "LoadBehavior"},
      {HKEY_CURRENT_USER, listing, "CommandLineSafe"},
  };
}

// Opens with query rights only, and any failure to open counts as missing. With a value name,
// RegQueryValueEx is asked for neither type nor data, which only tests that the value exists. An
// empty name tests the key's default value.
bool Present(const Entry& entry) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(entry.root, entry.key.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  const bool found =
      !entry.value || RegQueryValueEx(key, entry.value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  // Closed once opened on both outcomes, so checking the whole list leaves no handles open.
  RegCloseKey(key);
  return found;
}

void RegisterAgain() {
  HMODULE library = LoadLibrary(kInstalledAddin);
  if (!library)
    throw HostError(std::string("cannot load ") + kInstalledAddin + " to complete its registration: " +
                    plat::LastModuleLoadError());
  const auto registerServer = reinterpret_cast<RegisterServerFn>(GetProcAddress(library, kRegisterEntry));
  // A library without the entry point gives E_FAIL here instead of calling through a null pointer.
  const HRESULT result = registerServer ? registerServer() : E_FAIL;
  // Freed before the result is judged, so a failed registration does not leave the DLL loaded.
  FreeLibrary(library);
  // Any result other than S_OK throws, with the HRESULT printed as a signed long; E_FAIL, for
  // example, prints as -2147467259.
  if (result != S_OK)
    throw HostError(std::string("the add-in's registration is incomplete and registering ") + kInstalledAddin +
                    " again failed (" + std::to_string(static_cast<long>(result)) + ")");
}

}  // namespace

void CompleteAddinRegistration() {
  const std::vector<Entry> entries = RegistrationEntries();
  if (!Present(entries.front())) return;
  // all_of stops at the first absent entry. Only a partial set reaches RegisterAgain, once per
  // call, and the entries are not checked again afterwards.
  if (std::all_of(entries.begin(), entries.end(), Present)) return;
  RegisterAgain();
}

}  // namespace gridora::host
