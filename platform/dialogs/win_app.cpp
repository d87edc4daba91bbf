/*
 * Tracks every CWinApp and runs the lifecycle of those created during a library load. The
 * constructor registers each object; one made while a load is in progress waits in Unbound until
 * the loader's Attached callback binds it to the new module and calls InitInstance. Detaching
 * calls ExitInstance in reverse creation order. Both callbacks make a state naming the module
 * current, through the stack that AFX_MAINTAIN_STATE2 pushes and pops and that
 * AfxGetInstanceHandle reads.
 */
#include "platform/dialogs/win_app.h"

#include <algorithm>
#include <vector>

#include "platform/win/module_lifecycle.h"
#include "platform/win/modules.h"

namespace {

// Application objects live as long as their library's code, not the machine:
// a reset keeps them.
std::vector<CWinApp*>& Applications() {
  static std::vector<CWinApp*> applications;
  return applications;
}

// Made by static constructors of the library being loaded, not yet bound.
std::vector<CWinApp*>& Unbound() {
  static std::vector<CWinApp*> unbound;
  return unbound;
}

std::vector<const AFX_MODULE_STATE*>& CurrentStates() {
  static std::vector<const AFX_MODULE_STATE*> states;
  return states;
}

std::vector<CWinApp*> ApplicationsOf(HMODULE module) {
  std::vector<CWinApp*> found;
  for (CWinApp* app : Applications())
    if (app->m_hInstance == module) found.push_back(app);
  return found;
}

BOOL Attached(HMODULE module) {
  for (CWinApp* app : Unbound()) app->m_hInstance = module;
  Unbound().clear();
  const AFX_MODULE_STATE state{nullptr, module};
  AFX_MAINTAIN_STATE2 current(&state);
  for (CWinApp* app : ApplicationsOf(module))
    if (!app->InitInstance()) return FALSE;
  return TRUE;
}

void Detaching(HMODULE module) {
  const AFX_MODULE_STATE state{nullptr, module};
  AFX_MAINTAIN_STATE2 current(&state);
  std::vector<CWinApp*> apps = ApplicationsOf(module);
  // Runs in reverse, so the last application started is the first to exit.
  std::for_each(apps.rbegin(), apps.rend(), [](CWinApp* app) { app->ExitInstance(); });
}

const bool kWinAppRegistered = [] {
  plat::SetModuleLifecycle({Attached, Detaching});
  return true;
}();

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
  Applications().push_back(this);
  if (plat::ModuleLoading())
    Unbound().push_back(this);
  else
    m_hInstance = GetModuleHandle(nullptr);
}

CWinApp::~CWinApp() {
  std::erase(Applications(), this);
  std::erase(Unbound(), this);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(const AFX_MODULE_STATE* state) { CurrentStates().push_back(state); }

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { CurrentStates().pop_back(); }

HINSTANCE AfxGetInstanceHandle() {
  if (CurrentStates().empty()) return GetModuleHandle(nullptr);
  const AFX_MODULE_STATE* state = CurrentStates().back();
  // A state from AfxGetStaticModuleState names no module, so its module is found from the address
  // of the state itself.
  if (state->m_hModule) return state->m_hModule;
  return plat::ModuleOfAddress(state->m_anchor);
}
