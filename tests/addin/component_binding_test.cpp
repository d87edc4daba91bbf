// Binding the installed document-management component when Excel's start-up
// completes, and passing the CAD library's open requests to it.
#include "addin/component_binding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/textconv.h"
#include "platform/pw/client_api.h"
#include "platform/pw/pw_errors.h"
#include "platform/pw/store_admin.h"
#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "platform/win/registry.h"
#include "tests/addin/addin_excel_fixture.h"
#include "tests/support/built_addin.h"

namespace {

using gridora::testing::AddinExcelTest;

using gridora::testing::BuiltFilePath;

// TearDown frees module_ so a failed assertion mid-test does not leave the component loaded.
class ComponentBindingTest : public AddinExcelTest {
 protected:
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    AddinExcelTest::TearDown();
  }
  // The installation's record of the component's path.
  static void Install(const std::string& path) {
    // Install writes under HKEY_LOCAL_MACHINE, the place the cases point at each library in turn;
    // a later call overwrites the earlier path.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                             KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating zero that REG_SZ data carries.
    RegSetValueEx(key, "GridoraPWPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                  static_cast<DWORD>(path.size() + 1));
    RegCloseKey(key);
  }
  int Load() {
    // FALSE keeps the wrapper from releasing app_'s dispatch when it goes out of scope.
    CApplication application(app_.m_lpDispatch, FALSE);
    // module_ receives the handle the binder keeps, as the cases check.
    return LoadGridoraPW(application, module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(ComponentBindingTest, LoadGridoraPWBindsOrSaysWhy) {
  StartExcel();
  // Plain text under a .dll name, so loading it fails with the Windows bad-format error 193 quoted
  // in that case.
  std::ofstream(DriveC() / "notalib.dll") << "not a library";
  struct Case {
    const char* what;
    std::string path;  // empty: nothing installed
    bool failStart;
    int result;
    bool keepsHandle;
    std::vector<std::string> boxes;
  };
  const std::string component = BuiltFilePath("GridoraPW.so");
  const std::string probe = BuiltFilePath("module_probe.so");
  // A failing client start shows the client's own error text first, then the binder's message.
  const std::string clientFailure = plat::Utf16ToUtf8(plat::pw::ErrorTextOf(plat::pw::kErrorNotInitialized));
  // The cases run in order on one registry: "not installed" works only first, since an empty path
  // skips Install and nothing has been written yet.
  const Case cases[] = {
      {"not installed", "", false, 0, false, {}},
      {"file missing", "C:\\Gridora\\GridoraPW.dll", false, 0, false, {"Cannot find C:\\Gridora\\GridoraPW.dll."}},
      {"not a library", "C:\\notalib.dll", false, 0, false, {"Failed to Load C:\\notalib.dll: 193."}},
      {"no InitializePW", probe, false, 0, true, {"Cannot find InitializePW function."}},
      {"client fails to start", component, true, 0, true, {clientFailure, "Cannot initialize PW functions."}},
      {"bound", component, false, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.path.empty()) Install(c.path);
    // FailNext makes only the next aaApi_Initialize fail, so just this case sees it.
    if (c.failStart) plat::pw::FailNext("aaApi_Initialize", plat::pw::kErrorNotInitialized);
    // Standard error is captured and dropped so the binder's output stays out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(), c.result);
    testing::internal::GetCapturedStderr();
    // From the probe case on, the library stays loaded even though binding returned 0.
    EXPECT_EQ(module_ != nullptr, c.keepsHandle);
    EXPECT_EQ(TakeBoxes(), c.boxes);
    // Freeing and clearing here keeps the next case unbound and stops TearDown from freeing the
    // same handle twice.
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }
}

TEST_F(ComponentBindingTest, AComponentLoadedAlreadyIsNotBoundAgain) {
  StartExcel();
  const std::string component = BuiltFilePath("GridoraPW.so");
  Install(component);
  // The component is loaded before Load runs; Load then returns 0, keeps no handle and shows no
  // box.
  HMODULE excelsOwn = LoadLibrary(component.c_str());
  ASSERT_NE(excelsOwn, nullptr);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(module_, nullptr);
  EXPECT_TRUE(TakeBoxes().empty());
  FreeLibrary(excelsOwn);
}

TEST_F(ComponentBindingTest, OpenRequestsGoToTheComponentsExport) {
  StartExcel();
  std::string message = "untouched";
  // With no module the request is refused and the message is left as it was.
  EXPECT_EQ(OpenThroughComponent(nullptr, "Bridges*{X}", 0, &message), S_FALSE);
  EXPECT_EQ(message, "untouched");

  HMODULE probe = LoadLibrary(BuiltFilePath("module_probe.so").c_str());
  EXPECT_EQ(OpenThroughComponent(probe, "Bridges*{X}", 0, &message), S_FALSE);
  EXPECT_EQ(message, "Cannot find OpenWorkbookFromPWDatasource2 function.");
  FreeLibrary(probe);

  Install(BuiltFilePath("GridoraPW.so"));
  ASSERT_EQ(Load(), 1);
  // "Bridges*" has nothing after the separator, so the component answers with its empty-GUID
  // message.
  EXPECT_EQ(OpenThroughComponent(module_, "Bridges*", 0, &message), S_FALSE);
  EXPECT_EQ(message, "The workbook GUID is empty.");
}

}  // namespace
