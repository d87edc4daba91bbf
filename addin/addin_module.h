#pragma once
// The library's module objects: the COM module (the one class's factory,
// the registration of the class, the type library and the add-in listing, the
// lock count that live objects hold) and the application object that
// initialises it when the library is loaded and ends it when it goes.
#include <string>

#include "platform/com/guid.h"
#include "platform/core/wintypes.h"

class CAddinModule {
 public:
  void Init(HMODULE instance, const GUID& libid);
  void Term();
  HMODULE Instance() const { return instance_; }

  LONG Lock() { return ++locks_; }
  LONG Unlock() { return --locks_; }
  LONG GetLockCount() const { return locks_; }

  // The class object of CLSID_XZQAddin; CLASS_E_CLASSNOTAVAILABLE for others.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
  // Writes (removes) the class, its ProgIDs, the type library and interface
  // keys, and the add-in's listing for Excel below HKEY_CURRENT_USER.
  HRESULT RegisterServer();
  HRESULT UnregisterServer();

 private:
  HMODULE instance_ = nullptr;
  GUID libid_{};
  LONG locks_ = 0;
};

CAddinModule& AddinModule();

// The help file, in the add-in's folder (or its installation folder).
inline constexpr char kHelpFileName[] = "Gridora.chm";

// The folder of the add-in's own file, with its trailing backslash; empty
// when the module has no path.
std::string AddinLibraryFolder();

// The class library's application object of the add-in.
class CXGridoraApp {
 public:
  BOOL InitInstance();
  int ExitInstance();
};

// The library's entry points (also called directly by the unit tests).
extern "C" {
HRESULT DllCanUnloadNow();
HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}
