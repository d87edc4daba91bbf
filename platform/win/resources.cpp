/*
 * Keeps every registered resource in one process-wide list, keyed by library host path, type and
 * name, and serves the resource calls from it. An HRSRC is the address of a list entry, and the
 * data handle is that entry's byte buffer, so the bytes are handed out in place. Registering again
 * under the same keys replaces the bytes of the existing entry.
 */
#include "platform/win/resources.h"

#include <list>
#include <string>

#include "platform/core/textconv.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"

namespace {

struct Resource {
  std::string library;  // canonical host path
  std::string type;     // "#210" for a numbered type, else the name in lower case
  std::string name;
  std::vector<BYTE> bytes;
};

// A list, so an HRSRC (the entry's address) stays valid when others are added.
std::list<Resource>& Resources() {
  static std::list<Resource> resources;
  return resources;
}

// Numbered ids become "#" and the decimal id, so 7 gives "#7"; texts are lowered, so Icon and ICON
// match.
std::string KeyOf(const char* name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return plat::ToLowerAscii(name);
}

}  // namespace

HRSRC FindResource(HMODULE module, const char* name, const char* type) {
  const std::string library = plat::ModuleHostPath(module);
  // An unknown module is reported before a null name or type.
  if (library.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!name || !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool typeFound = false;
  for (Resource& resource : Resources()) {
    // typeFound separates a module lacking the type from one lacking only the name, which picks
    // the error below.
    if (resource.library != library || resource.type != KeyOf(type)) continue;
    typeFound = true;
    if (resource.name == KeyOf(name)) return reinterpret_cast<HRSRC>(&resource);
  }
  SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND_IN_MODULE : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(reinterpret_cast<Resource*>(resource)->bytes.data());
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(reinterpret_cast<Resource*>(resource)->bytes.size());
}

void* LockResource(HGLOBAL data) { return reinterpret_cast<void*>(data); }

namespace plat {

void RegisterResource(const void* anchor, const char* type, WORD id, std::vector<BYTE> bytes) {
  RegisterResource(anchor, type, MAKEINTRESOURCE(id), std::move(bytes));
}

void RegisterResource(const void* anchor, const char* type, const char* name, std::vector<BYTE> bytes) {
  const std::string library = HostPathOfAddress(anchor);
  const std::string typeKey = KeyOf(type);
  const std::string nameKey = KeyOf(name);
  for (Resource& resource : Resources())
    if (resource.library == library && resource.type == typeKey && resource.name == nameKey) {
      // Replacing in place keeps handles already given for this entry pointing at it.
      resource.bytes = std::move(bytes);
      return;
    }
  Resources().push_back({library, typeKey, nameKey, std::move(bytes)});
}

}  // namespace plat
