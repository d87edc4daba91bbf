#include "platform/com/running_objects.h"

#include <vector>

#include "platform/com/process_proxy.h"
#include "platform/core/machine.h"
#include "platform/win/processes.h"

namespace {

struct RunningEntry {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
  plat::ProcessId owner;  // the process that registered it
};

struct RunningTable {
  std::vector<RunningEntry> entries;
  DWORD nextCookie = 1;
};

RunningTable& Running() {
  static RunningTable table;
  return table;
}

// A reset forgets the entries without releasing them: their objects belong to
// the machine that is gone, and their code may be unloaded already.
const bool kRunningObjectsRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Running() = RunningTable{}; });
  return true;
}();

}  // namespace

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD, DWORD* registration) {
  if (!object || !registration) return E_INVALIDARG;
  RunningTable& table = Running();
  object->AddRef();
  *registration = table.nextCookie++;
  table.entries.push_back({*registration, clsid, object, plat::CurrentProcess()});
  return S_OK;
}

HRESULT RevokeActiveObject(DWORD registration, void*) {
  auto& entries = Running().entries;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->cookie != registration) continue;
    IUnknown* object = it->object;
    entries.erase(it);
    object->Release();  // after the erase: Release may run code that touches the table
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  const auto& entries = Running().entries;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!(it->clsid == clsid)) continue;
    // Another process gets the object through a proxy, as from a real table.
    IDispatch* marshaled = nullptr;
    if (SUCCEEDED(plat::MarshalToProcess(it->object, it->owner, plat::CurrentProcess(), &marshaled))) {
      *object = marshaled;
      return S_OK;
    }
    *object = it->object;
    (*object)->AddRef();
    return S_OK;
  }
  return MK_E_UNAVAILABLE;
}
