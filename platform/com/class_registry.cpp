/*
 * Implements class lookup, class objects and creation over keys under HKEY_CLASSES_ROOT, plus
 * per-process initialisation counts. The platform's own classes sit in a static list that survives
 * machine resets, while ComState (the install flag and the counts) is reset by a hook.
 * EnsureBuiltins writes the built-in registrations once per machine and runs before each lookup.
 * CoGetClassObject prefers a built-in provider when the registry names a server for the class in
 * the asked context, and otherwise loads the InprocServer32 library and calls its
 * DllGetClassObject. CoCreateInstance goes through the class factory obtained that way.
 */
#include "platform/com/class_registry.h"

#include <map>
#include <vector>

#include "platform/com/guid.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/processes.h"
#include "platform/win/registry.h"

namespace plat {
namespace {

struct BuiltinClass {
  ComClassRegistration registration;
  ClassObjectProvider provider;
};

struct ComState {
  bool builtinsInstalled = false;
  std::map<ProcessId, int> initCounts;
};

std::vector<BuiltinClass>& Builtins() {
  static std::vector<BuiltinClass> builtins;  // code of the platform: kept across resets
  return builtins;
}

ComState& Com() {
  static ComState state;
  return state;
}

// Runs at static initialisation; each reset clears the install flag and the counts, so the next
// lookup rewrites the built-in classes into the fresh registry.
const bool kClassRegistryRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Com() = ComState{}; });
  return true;
}();

HRESULT FromStatus(LSTATUS status) { return HRESULT_FROM_WIN32(static_cast<DWORD>(status)); }

// Creates the key when missing and writes a REG_SZ value; an empty name writes the key's default
// value, and the size counts the terminating zero.
HRESULT SetDefault(const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return FromStatus(status);
  status = RegSetValueEx(key, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return FromStatus(status);
}

HRESULT CreateKey(const std::string& path) {
  HKEY key = nullptr;
  const LSTATUS status = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_WRITE, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return FromStatus(status);
}

// Reads a REG_SZ value; false when the key or value is missing.
bool ReadText(const std::string& path, const char* name, std::string* value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  DWORD type = 0;
  // The first query passes no buffer and only learns the size; any type other than REG_SZ counts
  // as missing.
  bool found = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
  if (found) {
    std::string buffer(size, '\0');
    found = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
            ERROR_SUCCESS;
    // The stored size includes the terminator, so the text is cut at the first zero: "abc" stored
    // as 4 bytes comes back as 3 characters.
    buffer.resize(buffer.find('\0') == std::string::npos ? buffer.size() : buffer.find('\0'));
    *value = buffer;
  }
  RegCloseKey(key);
  return found;
}

bool KeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The result of RegDeleteTree is ignored, so a missing key is no error.
void DeleteTree(const std::string& path) { RegDeleteTree(HKEY_CLASSES_ROOT, path.c_str()); }

std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + GuidToString(clsid); }

// The flag is set before writing and write errors are ignored, so a failed registration is not
// retried until InstallBuiltinComClasses or a reset.
void EnsureBuiltins() {
  if (Com().builtinsInstalled) return;
  Com().builtinsInstalled = true;
  for (const BuiltinClass& builtin : Builtins()) RegisterComClass(builtin.registration);
}

const BuiltinClass* FindBuiltin(const CLSID& clsid) {
  for (const BuiltinClass& builtin : Builtins())
    if (builtin.registration.clsid == clsid) return &builtin;
  return nullptr;
}

HRESULT ClassObjectFromLibrary(const std::string& path, REFCLSID clsid, REFIID iid, void** object) {
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return HRESULT_FROM_WIN32(GetLastError());
  auto entry = reinterpret_cast<DllGetClassObjectFunc>(GetProcAddress(module, "DllGetClassObject"));
  // A library without the export gives CO_E_ERRORINDLL and is freed like any other failure.
  const HRESULT hr = entry ? entry(clsid, iid, object) : CO_E_ERRORINDLL;
  // A server that gave a class object stays loaded while the desktop runs;
  // one that gave none is let go.
  if (FAILED(hr)) FreeLibrary(module);
  return hr;
}

// Answers only IUnknown and IClassFactory. CreateInstance clears *object and rejects an outer
// unknown before `create` runs, and LockServer does nothing.
class ClassFactory final : public RefCounted<IClassFactory> {
 public:
  explicit ClassFactory(std::function<HRESULT(REFIID, void**)> create) : create_(std::move(create)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  std::function<HRESULT(REFIID, void**)> create_;
};

}  // namespace

// Writes keys in a fixed order and stops at the first failure, leaving the keys already written.
// With progId "A" and versionedProgId "A.1", CLSID\{clsid}\ProgID is "A.1",
// VersionIndependentProgID is "A", A\CurVer is "A.1" and both A\CLSID and A.1\CLSID hold the
// clsid.
HRESULT RegisterComClass(const ComClassRegistration& r) {
  const std::string clsidText = GuidToString(r.clsid);
  const std::string classKey = ClassKey(r.clsid);
  const std::string progIdForClass = r.versionedProgId.empty() ? r.progId : r.versionedProgId;
  HRESULT hr = SetDefault(classKey, "", r.description);
  if (SUCCEEDED(hr) && !r.inprocServer.empty()) {
    hr = SetDefault(classKey + "\\InprocServer32", "", r.inprocServer);
    // ThreadingModel is written only together with InprocServer32.
    if (SUCCEEDED(hr)) hr = SetDefault(classKey + "\\InprocServer32", "ThreadingModel", r.threadingModel);
  }
  if (SUCCEEDED(hr) && !r.localServer.empty()) hr = SetDefault(classKey + "\\LocalServer32", "", r.localServer);
  if (SUCCEEDED(hr) && !progIdForClass.empty()) hr = SetDefault(classKey + "\\ProgID", "", progIdForClass);
  if (SUCCEEDED(hr) && r.programmable) hr = CreateKey(classKey + "\\Programmable");
  if (SUCCEEDED(hr) && !r.typeLib.empty()) hr = SetDefault(classKey + "\\TypeLib", "", r.typeLib);
  if (SUCCEEDED(hr) && !r.progId.empty()) {
    hr = SetDefault(classKey + "\\VersionIndependentProgID", "", r.progId);
    if (SUCCEEDED(hr)) hr = SetDefault(r.progId, "", r.description);
    if (SUCCEEDED(hr)) hr = SetDefault(r.progId + "\\CLSID", "", clsidText);
    if (SUCCEEDED(hr) && !r.versionedProgId.empty()) hr = SetDefault(r.progId + "\\CurVer", "", r.versionedProgId);
  }
  if (SUCCEEDED(hr) && !r.versionedProgId.empty()) {
    hr = SetDefault(r.versionedProgId, "", r.description);
    if (SUCCEEDED(hr)) hr = SetDefault(r.versionedProgId + "\\CLSID", "", clsidText);
  }
  return hr;
}

// Returns S_OK whatever the deletions did.
HRESULT UnregisterComClass(const ComClassRegistration& r) {
  DeleteTree(ClassKey(r.clsid));
  if (!r.progId.empty()) DeleteTree(r.progId);
  if (!r.versionedProgId.empty()) DeleteTree(r.versionedProgId);
  return S_OK;
}

// Written to the registry at once only when this machine already has its built-in classes
// installed; otherwise the next EnsureBuiltins writes it.
void RegisterBuiltinComClass(const ComClassRegistration& registration, ClassObjectProvider provider) {
  Builtins().push_back({registration, std::move(provider)});
  if (Com().builtinsInstalled) RegisterComClass(registration);
}

// Clearing the flag forces every built-in registration to be rewritten, even on a machine that
// already has them.
void InstallBuiltinComClasses() {
  Com().builtinsInstalled = false;
  EnsureBuiltins();
}

IClassFactory* MakeClassFactory(std::function<HRESULT(REFIID, void**)> create) {
  return new ClassFactory(std::move(create));
}

// The factory starts with one reference, and QueryInterface adds the caller's; the Release drops
// the creation reference, so on failure the caller holds none.
HRESULT ProvideClassFactory(std::function<HRESULT(REFIID, void**)> create, REFIID iid, void** object) {
  IClassFactory* factory = MakeClassFactory(std::move(create));
  const HRESULT hr = factory->QueryInterface(iid, object);
  factory->Release();
  return hr;
}

HRESULT QueryNewObject(IUnknown* object, REFIID iid, void** result) {
  const HRESULT hr = object->QueryInterface(iid, result);
  object->Release();
  return hr;
}

}  // namespace plat

// Built-in classes are installed first so their ProgIDs resolve on a fresh machine. A name with a
// backslash is refused so it cannot address a subkey. CurVer is followed one level only, and a
// CurVer naming the ProgID itself (in any case) or containing a backslash is refused.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  plat::EnsureBuiltins();
  std::string name = plat::Utf16ToUtf8(std::u16string_view(progId));
  std::string text;
  if (name.empty() || name.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
  if (!plat::ReadText(name + "\\CLSID", nullptr, &text)) {
    std::string current;
    if (!plat::ReadText(name + "\\CurVer", nullptr, &current) || plat::EqualsNoCase(current, name) ||
        current.find('\\') != std::string::npos || !plat::ReadText(current + "\\CLSID", nullptr, &text))
      return CO_E_CLASSSTRING;
  }
  return plat::ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

// A built-in class is served only if the registry backs the asked context. For example, a class
// registered with only LocalServer32 and asked for with CLSCTX_INPROC_SERVER alone gives
// REGDB_E_CLASSNOTREG.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  plat::EnsureBuiltins();
  const std::string classKey = plat::ClassKey(clsid);
  const plat::BuiltinClass* builtin = plat::FindBuiltin(clsid);
  std::string library;
  bool inproc = (context & CLSCTX_INPROC_SERVER) && plat::ReadText(classKey + "\\InprocServer32", nullptr, &library) &&
                !library.empty();
  bool local = (context & CLSCTX_LOCAL_SERVER) && plat::KeyExists(classKey + "\\LocalServer32");
  // The built-in provider wins even when InprocServer32 names a library.
  if (builtin && (inproc || local)) return builtin->provider(iid, object);
  if (inproc) return plat::ClassObjectFromLibrary(library, clsid, iid, object);
  // An application server that the platform does not provide cannot be started.
  if (local) return CO_E_SERVER_EXEC_FAILURE;
  return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  // Guards against a server that reports success but gives no factory.
  if (!factory) return E_UNEXPECTED;
  // An outer unknown is refused only after the factory is obtained; the factory is released either
  // way.
  hr = outer ? CLASS_E_NOAGGREGATION : factory->CreateInstance(nullptr, iid, object);
  factory->Release();
  // Clears the output on any failure, whatever the factory's CreateInstance left in it.
  if (FAILED(hr)) *object = nullptr;
  return hr;
}

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, 0); }

HRESULT CoInitializeEx(void*, DWORD) {
  // operator[] creates a zero count for a process on its first call. S_OK comes whenever the count
  // was zero, also after CoUninitialize calls have brought it back to zero.
  int& count = plat::Com().initCounts[plat::CurrentProcess()];
  return count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  auto& counts = plat::Com().initCounts;
  auto it = counts.find(plat::CurrentProcess());
  // An unknown process or a zero count is left alone, so the count never goes negative.
  if (it != counts.end() && it->second > 0) --it->second;
}
