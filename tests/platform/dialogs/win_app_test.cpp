// The class library's application object started and ended by the loader, the
// module-state guard, and error reports of automation exceptions.
#include "platform/dialogs/win_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/cad_host.h"
#include "platform/cad/transcript.h"
#include "platform/com/com_exceptions.h"
#include "platform/win/drives.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

// The probe's own declaration, outside the anonymous namespace as in the
// probe: a call through a pointer of another type (one here, one there) is
// undefined, and UBSan's function check says so.
struct ProbeModules {
  // Probe_Modules fills all five handles in one call. appInstance is expected to be the library,
  // the same as the handles seen inside the guard.
  HINSTANCE appInstance;
  HINSTANCE unmanaged;
  HINSTANCE managed;
  HINSTANCE afterInner;
  HINSTANCE afterGuard;
};

namespace {

// WindowsPathFromHost turns this host path into the Windows form that LoadLibrary is given.
const std::string kAppProbe = std::string(GRIDORA_BIN_DIR) + "/cad_app_probe.so";

using ProbeModulesFn = void (*)(ProbeModules*);

class WinAppTest : public gridora::testing::MachineTest {
 protected:
  // Only Message-kind transcript lines are kept, so the probe's InitInstance and ExitInstance
  // reports can be compared as one list.
  static std::vector<std::string> Messages() { return plat::cad::TranscriptTexts(plat::cad::OutputKind::Message); }

  // Writes InitResult under the current user's key. FALSE makes the probe refuse its start, as
  // RefusedStartFailsTheLoad shows, and TRUE lets the load succeed again.
  static void SetProbeInitResult(DWORD result) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\GridoraTests\\AppProbe", 0, nullptr, 0, KEY_WRITE,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "InitResult", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&result), sizeof result);
    RegCloseKey(key);
  }

  const std::string probePath_ = plat::WindowsPathFromHost(kAppProbe);
};

// The second LoadLibrary only raises the reference count. InitInstance runs once, and ExitInstance
// waits for the FreeLibrary that drops the count to zero, after which the module is gone.
TEST_F(WinAppTest, ApplicationStartsAfterLoadAndEndsBeforeTheLastFree) {
  HMODULE first = LoadLibrary(probePath_.c_str());
  ASSERT_NE(first, nullptr) << plat::LastModuleLoadError();
  HMODULE second = LoadLibrary(probePath_.c_str());
  EXPECT_EQ(Messages(), std::vector<std::string>{"InitInstance"});
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(Messages(), std::vector<std::string>{"InitInstance"});
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"InitInstance", "ExitInstance"}));
  EXPECT_EQ(GetModuleHandle("cad_app_probe.dll"), nullptr);
}

TEST_F(WinAppTest, RefusedStartFailsTheLoad) {
  SetProbeInitResult(FALSE);
  // Clearing the last error first shows that ERROR_DLL_INIT_FAILED was set by this load.
  SetLastError(0);
  EXPECT_EQ(LoadLibrary(probePath_.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  EXPECT_EQ(GetModuleHandle("cad_app_probe.dll"), nullptr);
  // The host never sees an application that did not start.
  EXPECT_EQ(plat::cad::LoadApplication(probePath_), nullptr);
  // ExitInstance still runs after a refused start, once per attempt: one pair comes from
  // LoadLibrary and one from LoadApplication.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"InitInstance", "ExitInstance", "InitInstance", "ExitInstance"}));

  SetProbeInitResult(TRUE);
  HMODULE module = LoadLibrary(probePath_.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(WinAppTest, GuardMakesTheLibraryCurrentForTheCall) {
  HMODULE module = LoadLibrary(probePath_.c_str());
  ASSERT_NE(module, nullptr);
  auto probe = reinterpret_cast<ProbeModulesFn>(GetProcAddress(module, "Probe_Modules"));
  ASSERT_NE(probe, nullptr);
  ProbeModules seen{};
  // Before the guard and after it, the current instance is the program. Inside the guard it is the
  // library, even after an inner guard has ended.
  probe(&seen);
  HMODULE program = GetModuleHandle(nullptr);
  EXPECT_EQ(seen.appInstance, module);
  EXPECT_EQ(seen.unmanaged, program);
  EXPECT_EQ(seen.managed, module);
  EXPECT_EQ(seen.afterInner, module);
  EXPECT_EQ(seen.afterGuard, program);
  // The guard leaves nothing behind: once the call returns, the program is current again.
  EXPECT_EQ(AfxGetInstanceHandle(), program);
  FreeLibrary(module);
}

TEST_F(WinAppTest, ObjectOutsideALoadBelongsToTheProgram) {
  // Built outside any library load, the object takes the program's handle and the name passed to
  // its constructor.
  CWinApp app("Linked In");
  EXPECT_EQ(app.m_hInstance, GetModuleHandle(nullptr));
  EXPECT_STREQ(app.m_pszAppName, "Linked In");
  // A later load does not take it.
  HMODULE module = LoadLibrary(probePath_.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(app.m_hInstance, GetModuleHandle(nullptr));
  FreeLibrary(module);
}

TEST_F(WinAppTest, AutomationExceptionsReportTheirText) {
  struct Case {
    const char* name;
    int (*report)(UINT);
    const char* text;
  };
  // There are two COleException codes, one with a known message and one without, and a dispatch
  // exception with and without a description. Without text, both kinds fall back to the same
  // generic message.
  const Case cases[] = {
      {"known code", [](UINT type) { return COleException(E_FAIL).ReportError(type); }, "Unspecified error"},
      {"unknown code", [](UINT type) { return COleException(static_cast<SCODE>(0x80041234u)).ReportError(type); },
       "No error message is available."},
      {"description",
       [](UINT type) { return COleDispatchException("Sheet \"Data\" not found", 0, 0).ReportError(type); },
       "Sheet \"Data\" not found"},
      {"no description", [](UINT type) { return COleDispatchException("", 0, 0).ReportError(type); },
       "No error message is available."},
  };
  for (const Case& c : cases) {
    // Clearing per case means each report must show exactly one box, carrying the text and the
    // style flags passed in.
    plat::ClearMessageBoxes();
    EXPECT_EQ(c.report(MB_OKCANCEL | MB_ICONSTOP), IDOK) << c.name;
    ASSERT_EQ(plat::MessageBoxes().size(), 1u) << c.name;
    EXPECT_EQ(plat::MessageBoxes()[0].text, c.text) << c.name;
    EXPECT_EQ(plat::MessageBoxes()[0].type, MB_OKCANCEL | MB_ICONSTOP) << c.name;
  }
}

}  // namespace
