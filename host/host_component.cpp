#include "host/host_component.h"

#include <string>

#include "host/host_error.h"
#include "host/host_machine.h"
#include "platform/com/class_registry.h"
#include "platform/com/guid.h"
#include "platform/pw/store_admin.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"

namespace gridora::host {
namespace {

constexpr char kProductKey[] = "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora";
constexpr char kComponentPathValue[] = "GridoraPWPath";
// The library's file as the build leaves it in the installation folder; the
// path names that file, so the component's users find it there.
constexpr char kComponentLibrary[] = "GridoraPW.so";
constexpr char16_t kComponentProgId[] = u"GridoraPW.Connect";

// A string value; empty when the key or the value is missing.
std::string StringValue(HKEY root, const std::string& keyPath, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char value[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH;
  DWORD type = REG_NONE;
  const LSTATUS status = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::string(value) : std::string();
}

// Whether the component's class is registered to the library at `path`.
bool RegisteredAt(const std::string& path) {
  CLSID clsid{};
  if (CLSIDFromProgID(kComponentProgId, &clsid) != S_OK) return false;
  const std::string server = "CLSID\\" + plat::GuidToString(clsid) + "\\InprocServer32";
  return StringValue(HKEY_CLASSES_ROOT, server, nullptr) == path;
}

void RegisterLibrary(const std::string& path) {
  HMODULE library = LoadLibrary(path.c_str());
  if (!library) throw HostError("cannot load " + path + ": " + plat::LastModuleLoadError());
  const auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"));
  const HRESULT result = registerServer ? registerServer() : E_FAIL;
  FreeLibrary(library);
  if (result != S_OK) throw HostError("cannot register " + path);
}

void RecordComponentPath(const std::string& path) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueEx(key, kComponentPathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
  }
  if (status != ERROR_SUCCESS)
    throw HostError("cannot record the component's path (registry error " + std::to_string(status) + ")");
}

}  // namespace

void InstallComponent() {
  // Its installer installs it where the store's client is: a machine without
  // a store would only be asked about a datasource it cannot have.
  if (!plat::pw::HasDatasources()) return;
  const std::string path = InstallFolder() + "\\" + kComponentLibrary;
  if (StringValue(HKEY_LOCAL_MACHINE, kProductKey, kComponentPathValue) == path && RegisteredAt(path)) return;
  RegisterLibrary(path);
  RecordComponentPath(path);
}

}  // namespace gridora::host
