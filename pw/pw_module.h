#pragma once
// The component's module objects: the COM module (the class object of
// CConnect, the lock count that live objects hold, the registration scripts)
// and the library's application object.
#include "platform/com/guid.h"
#include "platform/core/wintypes.h"
#include "platform/dialogs/win_app.h"

class CGridoraPWModule {
 public:
  LONG Lock() { return ++locks_; }
  LONG Unlock() { return --locks_; }
  LONG GetLockCount() const { return locks_; }

  // The class object of CLSID_Connect; CLASS_E_CLASSNOTAVAILABLE for others.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
  // The module script, the class script and the type library, with the
  // thread locale set to the system default meanwhile; into the user's
  // classes after DllInstall(TRUE, "user").
  HRESULT RegisterServer();
  // The same in reverse order.
  HRESULT UnregisterServer();

 private:
  LONG locks_ = 0;
};

CGridoraPWModule& PWModule();

class CGridoraPWApp : public CWinApp {
 public:
  CGridoraPWApp() : CWinApp("GridoraPW") {}
};

extern "C" {
HRESULT DllCanUnloadNow();
HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
HRESULT DllInstall(BOOL install, const WCHAR* commandLine);
}
