#include "cad/app/gridora_app.h"

#include "cad/app/entry_points.h"

HINSTANCE ModuleInstance = nullptr;

BOOL CMdlGridoraApp::InitInstance() {
  ModuleInstance = m_hInstance;
  return CWinApp::InitInstance();
}

// The host has called UnloadApplicationDll already; a second release finds
// nothing left to free.
int CMdlGridoraApp::ExitInstance() {
  UnloadApplicationDll();
  return CWinApp::ExitInstance();
}

namespace {

CMdlGridoraApp theApp;

}  // namespace
