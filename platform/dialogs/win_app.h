#pragma once
// The class library's application object and module state.
//
// A library declares one global object of a class derived from CWinApp. Its
// static constructor runs inside LoadLibrary, which binds the object to the
// library (m_hInstance) and then calls InitInstance; FALSE fails the load with
// ERROR_DLL_INIT_FAILED (ExitInstance runs and the library is freed again).
// ExitInstance runs before the last FreeLibrary. Both run with the library's
// module state current. An object made outside a load (a library linked into
// the program) belongs to the program and is never started by the loader.
//
// Which module is current decides what AfxGetInstanceHandle answers (the
// handle dialogs and resources are looked up with): the program's, unless an
// entry point makes its own library current for the call with
//   AFX_MANAGE_STATE(AfxGetStaticModuleState());
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

class PLATFORM_API CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // TRUE (the base starts nothing).
  virtual BOOL InitInstance();
  // 0, the exit code.
  virtual int ExitInstance();

  HINSTANCE m_hInstance = nullptr;
  const char* m_pszAppName;
};

// One per module: an address inside the module identifies it.
struct AFX_MODULE_STATE {
  const void* m_anchor = nullptr;
  HMODULE m_hModule = nullptr;  // set when the module is known without looking
};

// Makes a module state current until the end of the scope.
class PLATFORM_API AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(const AFX_MODULE_STATE* state);
  ~AFX_MAINTAIN_STATE2();
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;
};

// One guard per line, so that nested guards need no names of their own.
#define AFX_STATE_NAME_JOIN(a, b) a##b
#define AFX_STATE_NAME(line) AFX_STATE_NAME_JOIN(afxManagedState_, line)
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 AFX_STATE_NAME(__LINE__)(state)

// The calling module's own state: compiled into each library, never shared.
__attribute__((visibility("hidden"))) inline const AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static const AFX_MODULE_STATE state{&state, nullptr};
  return &state;
}

// The current module's instance handle.
PLATFORM_API HINSTANCE AfxGetInstanceHandle();
