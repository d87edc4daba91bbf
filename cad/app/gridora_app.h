#pragma once
// The library's application object: started by the loader after the library
// is loaded, ended before it is freed.
#include "platform/dialogs/win_app.h"

// The library's module instance, for its dialogs and crash report; set when
// the application starts.
extern HINSTANCE ModuleInstance;

class CMdlGridoraApp : public CWinApp {
 public:
  // ModuleInstance := the library's instance; then the base start.
  BOOL InitInstance() override;
  // Releases the Excel session (as UnloadApplicationDll does), then the base end.
  int ExitInstance() override;
};
