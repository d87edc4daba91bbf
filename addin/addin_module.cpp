/*
 * Keeps the add-in library's COM module: one CAddinModule, reached through AddinModule(), holds
 * the module handle and lock count, provides the factory for CLSID_XZQAddin, and writes or removes
 * the registry entries for the class, the type library and interface, and the Excel listing under
 * HKEY_CURRENT_USER. A file-scope object calls theApp.InitInstance when the library loads, which
 * finds this library's own handle and passes it to Init, and ExitInstance when it unloads, which
 * clears it. The exported Dll functions only forward to the module. Registration depends on Init
 * having run, because the library path is taken from the stored handle.
 */
#include "addin/addin_module.h"

#include <string>

#include "addin/addin_identity.h"
#include "addin/xzq_addin.h"
#include "common/registry.h"
#include "platform/com/class_registry.h"
#include "platform/core/export.h"
#include "platform/excel/addin_host.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"

namespace {

// The product's profile values: HKCU\software\<this path>.
constexpr char kRegistryProductPath[] = "Velmora\\VelmoraQNV8i";
// The proxy of automation-compatible interfaces.
constexpr char kOleAutomationProxy[] = "{00020424-0000-0000-C000-000000000046}";

CXGridoraApp theApp;

// The application object runs with the library: initialised when it is
// loaded, ended when it is unloaded.
struct AppLifetime {
  AppLifetime() { theApp.InitInstance(); }
  ~AppLifetime() { theApp.ExitInstance(); }
} appLifetime;

// UnregisterServer builds this with an empty path. The path only fills the in-process server
// value.
plat::ComClassRegistration ClassRegistration(const std::string& libraryPath) {
  plat::ComClassRegistration r;
  r.clsid = CLSID_XZQAddin;
  r.progId = kAddinProgId;
  r.versionedProgId = kAddinVersionedProgId;
  r.description = kClassDescription;
  r.inprocServer = libraryPath;
  r.programmable = true;
  r.typeLib = plat::GuidToString(LIBID_XGRIDORALib);
  return r;
}

// Creates the key, or opens it if it exists, and writes one value. A null name writes the key's
// default value. The key is closed whether or not the write succeeded, and that status is
// returned.
LSTATUS SetValue(HKEY root, const std::string& path, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                                  nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return status;
}

LSTATUS SetText(HKEY root, const std::string& path, const char* name, const std::string& text) {
  // The size counts the terminating null: "abc" is written as 4 bytes.
  return SetValue(root, path, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

LSTATUS SetDword(HKEY root, const std::string& path, const char* name, DWORD value) {
  return SetValue(root, path, name, REG_DWORD, &value, sizeof value);
}

std::string TypeLibKey() { return "TypeLib\\" + plat::GuidToString(LIBID_XGRIDORALib); }
std::string InterfaceKey() { return "Interface\\" + plat::GuidToString(IID_IXZQAddin); }
// Excel's add-ins key with the ProgID as its last part.
std::string ListingKey() { return std::string(plat::kExcelAddinsKey) + "\\" + kAddinProgId; }

// The type library and its one interface, as registering the library's
// embedded type library writes them.
LSTATUS RegisterTypeLib(const std::string& libraryPath, const std::string& folder) {
  // Each write runs only if every earlier one succeeded. The returned status is therefore the
  // first failure, and later keys stay unwritten.
  const std::string version = TypeLibKey() + "\\" + kTypeLibVersion;
  const std::string libid = plat::GuidToString(LIBID_XGRIDORALib);
  LSTATUS status = SetText(HKEY_CLASSES_ROOT, version, nullptr, kTypeLibHelpString);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, version + "\\" + kTypeLibLocale + "\\win32", nullptr, libraryPath);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, version + "\\FLAGS", nullptr, "0");
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, version + "\\HELPDIR", nullptr, folder);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, InterfaceKey(), nullptr, kInterfaceName);
  if (status == ERROR_SUCCESS)
    status = SetText(HKEY_CLASSES_ROOT, InterfaceKey() + "\\ProxyStubClsid32", nullptr, kOleAutomationProxy);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CLASSES_ROOT, InterfaceKey() + "\\TypeLib", nullptr, libid);
  if (status == ERROR_SUCCESS)
    status = SetText(HKEY_CLASSES_ROOT, InterfaceKey() + "\\TypeLib", "Version", kTypeLibVersion);
  return status;
}

LSTATUS RegisterListing() {
  LSTATUS status = SetText(HKEY_CURRENT_USER, ListingKey(), "FriendlyName", kAddinFriendlyName);
  if (status == ERROR_SUCCESS) status = SetText(HKEY_CURRENT_USER, ListingKey(), "Description", kAddinDescription);
  if (status == ERROR_SUCCESS) status = SetDword(HKEY_CURRENT_USER, ListingKey(), "LoadBehavior", kAddinLoadBehavior);
  if (status == ERROR_SUCCESS)
    status = SetDword(HKEY_CURRENT_USER, ListingKey(), "CommandLineSafe", kAddinCommandLineSafe);
  return status;
}

std::string LibraryPath(HMODULE instance) {
  // If GetModuleFileName fails it returns 0, so the result is empty, which RegisterServer turns
  // into ERROR_MOD_NOT_FOUND. A longer path is cut to the buffer.
  char path[MAX_PATH * 4] = {};
  const DWORD length = GetModuleFileName(instance, path, sizeof path);
  return std::string(path, length);
}

}  // namespace

// A function-local static is built on its first call, so InitInstance can use the module while the
// library's statics are still being initialised.
CAddinModule& AddinModule() {
  static CAddinModule module;
  return module;
}

void CAddinModule::Init(HMODULE instance, const GUID& libid) {
  instance_ = instance;
  libid_ = libid;
}

void CAddinModule::Term() { instance_ = nullptr; }

// *object is cleared before the class check, so a refused call leaves no stale pointer behind.
HRESULT CAddinModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!(clsid == CLSID_XZQAddin)) return CLASS_E_CLASSNOTAVAILABLE;
  // Each creation request makes a new CXZQAddin and asks it for the wanted interface through
  // QueryNewObject.
  return plat::ProvideClassFactory(
      [](REFIID wanted, void** made) { return plat::QueryNewObject(static_cast<IDispatch*>(new CXZQAddin), wanted, made); }, iid, object);
}

// The COM class is written first, and its failure returns at once. A later type-library or listing
// failure leaves the class registered. HRESULT_FROM_WIN32 turns ERROR_SUCCESS (0) into S_OK.
HRESULT CAddinModule::RegisterServer() {
  const std::string path = LibraryPath(instance_);
  if (path.empty()) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  HRESULT hr = plat::RegisterComClass(ClassRegistration(path));
  if (FAILED(hr)) return hr;
  // The folder is cut after the last backslash: "C:\x\a.dll" gives "C:\x\". With no backslash,
  // npos + 1 wraps to 0 and the folder is empty.
  LSTATUS status = RegisterTypeLib(path, path.substr(0, path.find_last_of('\\') + 1));
  if (status == ERROR_SUCCESS) status = RegisterListing();
  return HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

HRESULT CAddinModule::UnregisterServer() {
  // Each removal's result is ignored, and S_OK is returned even when keys were absent.
  plat::UnregisterComClass(ClassRegistration({}));
  RegDeleteTree(HKEY_CLASSES_ROOT, TypeLibKey().c_str());
  RegDeleteTree(HKEY_CLASSES_ROOT, InterfaceKey().c_str());
  RegDeleteTree(HKEY_CURRENT_USER, ListingKey().c_str());
  return S_OK;
}

BOOL CXGridoraApp::InitInstance() {
  HMODULE instance = nullptr;
  // Passing the address of theApp with FROM_ADDRESS gives the handle of the module containing this
  // code, not the host's. UNCHANGED_REFCOUNT adds no reference, so nothing has to free it.
  GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                    reinterpret_cast<const char*>(&theApp), &instance);
  AddinModule().Init(instance, LIBID_XGRIDORALib);
  // Later CRegistry calls resolve below HKEY_CURRENT_USER in the product's path.
  CRegistry::SetRoot(HKEY_CURRENT_USER, kRegistryProductPath);
  return TRUE;
}

int CXGridoraApp::ExitInstance() {
  // Term clears only the handle; the lock count and libid_ keep their values.
  AddinModule().Term();
  return 0;
}

// The library's entry points. No class-library COM objects live here, so the
// library may go whenever the module holds no lock.
GRIDORA_EXPORT HRESULT DllCanUnloadNow() { return AddinModule().GetLockCount() == 0 ? S_OK : S_FALSE; }

GRIDORA_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return AddinModule().GetClassObject(clsid, iid, object);
}

GRIDORA_EXPORT HRESULT DllRegisterServer() { return AddinModule().RegisterServer(); }

GRIDORA_EXPORT HRESULT DllUnregisterServer() { return AddinModule().UnregisterServer(); }

// Same lookup as LibraryPath, but through the stored handle. A name without a backslash gives an
// empty folder.
std::string AddinLibraryFolder() {
  char path[MAX_PATH * 4] = {};
  const DWORD length = GetModuleFileName(AddinModule().Instance(), path, sizeof path);
  const std::string file(path, length);
  const std::size_t slash = file.find_last_of('\\');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}
