/*
 * Hosts the component's COM entry points and its registration. DllGetClassObject hands out a class
 * factory that makes CConnect objects, and DllCanUnloadNow consults the module's lock count.
 * Registration runs the scripts from registration.cpp in order: module listing, class, then type
 * library. It does so under two scopes: the thread locale set to the system default and, after
 * DllInstall with the "user" command line, HKEY_CLASSES_ROOT redirected to the current user's
 * Software\Classes. DllInstall rolls back a failed registration by unregistering.
 */
#include "pw/pw_module.h"

#include <string>

#include "platform/com/class_registry.h"
#include "platform/core/export.h"
#include "platform/core/textconv.h"
#include "platform/win/locale.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "pw/component_state.h"
#include "pw/connect.h"
#include "pw/pw_identity.h"
#include "pw/registration.h"

namespace {

constexpr char kUserClassesKey[] = "Software\\Classes";
constexpr char16_t kPerUserCommand[] = u"user";

CGridoraPWApp theApp;

std::string LibraryPath() {
  char path[MAX_PATH * 4] = {};
  // GetModuleFileName answers the number of characters copied, so a failure gives an empty path
  // that RegisterServer rejects.
  const DWORD length = GetModuleFileName(theApp.m_hInstance, path, sizeof path);
  return std::string(path, length);
}

// The thread locale is the system default for the length of a registration.
class SystemLocaleScope {
 public:
  // The caller's locale is saved before switching so the destructor can restore it.
  SystemLocaleScope() : previous_(GetThreadLocale()) { SetThreadLocale(GetSystemDefaultLCID()); }
  ~SystemLocaleScope() { SetThreadLocale(previous_); }
  SystemLocaleScope(const SystemLocaleScope&) = delete;
  SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

 private:
  LCID previous_;
};

// With per-user registration, the classes root is the user's for the length
// of a registration.
class ClassesRootScope {
 public:
  ClassesRootScope() {
    // Without per-user registration the scope does nothing and HKCR keeps its usual view.
    if (!ThisProcess().perUserRegistration) return;
    HKEY classes = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kUserClassesKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &classes, nullptr) != ERROR_SUCCESS)
      return;
    // The flag is set only when the override took, so the destructor resets the predefined key
    // only then; the opened key can be closed at once.
    overridden_ = RegOverridePredefKey(HKEY_CLASSES_ROOT, classes) == ERROR_SUCCESS;
    RegCloseKey(classes);
  }
  ~ClassesRootScope() {
    if (overridden_) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  }
  ClassesRootScope(const ClassesRootScope&) = delete;
  ClassesRootScope& operator=(const ClassesRootScope&) = delete;

 private:
  bool overridden_ = false;
};

// Maps a registry status to an HRESULT; ERROR_SUCCESS becomes S_OK.
HRESULT FromStatus(LSTATUS status) { return HRESULT_FROM_WIN32(static_cast<DWORD>(status)); }

}  // namespace

CGridoraPWModule& PWModule() {
  static CGridoraPWModule module;
  return module;
}

HRESULT CGridoraPWModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Any other class id fails before a factory is made.
  if (!(clsid == CLSID_Connect)) return CLASS_E_CLASSNOTAVAILABLE;
  // Each creation makes a new CConnect and asks it, through its IDispatch, for the wanted
  // interface.
  return plat::ProvideClassFactory(
      [](REFIID wanted, void** made) { return plat::QueryNewObject(static_cast<IDispatch*>(new CConnect), wanted, made); },
      iid, object);
}

HRESULT CGridoraPWModule::RegisterServer() {
  const std::string path = LibraryPath();
  if (path.empty()) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  // Declared in this order so the classes root is restored before the locale, the reverse of
  // construction.
  SystemLocaleScope locale;
  ClassesRootScope classes;
  LSTATUS status = RunScript(ModuleScript());
  if (status == ERROR_SUCCESS) {
    // The front of ClassScriptKeys is the class key; deleting it first keeps no subkey of an
    // earlier registration, while the ProgID keys are simply overwritten.
    RemoveKeys(HKEY_CLASSES_ROOT, {ClassScriptKeys().front()});  // the class key is replaced whole
    status = RunScript(ClassScript(path));
  }
  // Each script runs only after the previous one succeeded, and the first failing status is
  // returned.
  if (status == ERROR_SUCCESS) status = RunScript(TypeLibScript(path));
  return FromStatus(status);
}

HRESULT CGridoraPWModule::UnregisterServer() {
  SystemLocaleScope locale;
  ClassesRootScope classes;
  // RemoveKeys ignores missing keys, so unregistering after a partial registration still answers
  // S_OK.
  RemoveKeys(HKEY_CLASSES_ROOT, ClassScriptKeys());
  RemoveKeys(HKEY_CLASSES_ROOT, TypeLibKeys());
  // The listing is written under both roots, so it is removed from both.
  RemoveKeys(HKEY_LOCAL_MACHINE, ModuleScriptKeys());
  RemoveKeys(HKEY_CURRENT_USER, ModuleScriptKeys());
  return S_OK;
}

// The library may go when no object of it lives and nothing holds a lock.
GRIDORA_EXPORT HRESULT DllCanUnloadNow() { return PWModule().GetLockCount() == 0 ? S_OK : S_FALSE; }

GRIDORA_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return PWModule().GetClassObject(clsid, iid, object);
}

GRIDORA_EXPORT HRESULT DllRegisterServer() { return PWModule().RegisterServer(); }

GRIDORA_EXPORT HRESULT DllUnregisterServer() { return PWModule().UnregisterServer(); }

GRIDORA_EXPORT HRESULT DllInstall(BOOL install, const WCHAR* commandLine) {
  // Only "user", in any case, sets the flag, and it stays set for the rest of the process.
  if (commandLine && plat::EqualsNoCase(plat::Utf16ToUtf8(commandLine), plat::Utf16ToUtf8(kPerUserCommand)))
    ThisProcess().perUserRegistration = true;
  if (!install) return DllUnregisterServer();
  const HRESULT hr = DllRegisterServer();
  // A failed registration is rolled back, but its failure code is still returned.
  if (FAILED(hr)) DllUnregisterServer();
  return hr;
}
