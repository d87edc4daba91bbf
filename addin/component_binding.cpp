#include "addin/component_binding.h"

#include <string>

#include "platform/core/machine.h"
#include "platform/win/registry.h"

namespace {

constexpr char kMachineProductKey[] = "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora";
constexpr char kComponentPathValue[] = "GridoraPWPath";
constexpr char kComponentClassKey[] = "CLSID\\{88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}";

bool KeyOpens(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool HasComponentPath() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMachineProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = REG_NONE;
  const bool found = RegQueryValueEx(key, kComponentPathValue, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

}  // namespace

int LoadGridoraPW(CApplication&, HMODULE&) {
  if (!HasComponentPath()) return 0;
  plat::LogNotImplemented("LoadGridoraPW: binding an installed document-management component");
  return 0;
}

int CheckProjectWiseDocument(CApplication&) {
  if (!KeyOpens(HKEY_CLASSES_ROOT, kComponentClassKey)) return kDocumentCheckGoOn;
  plat::LogNotImplemented("CheckProjectWiseDocument: checking a workbook with a registered component");
  return kDocumentCheckGoOn;
}
