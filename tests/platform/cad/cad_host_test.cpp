// The CAD host's process, its main window, applications and key-ins.
#include "platform/cad/cad_host.h"

#include <gtest/gtest.h>

#include "platform/cad/commands.h"
#include "platform/cad/transcript.h"
#include "platform/win/last_error.h"
#include "platform/win/modules.h"
#include "platform/win/drives.h"
#include "platform/win/windows.h"
#include "tests/support/machine_fixture.h"

namespace {

// Both probes are built into GRIDORA_BIN_DIR as host files, and the tests reach them through
// WindowsPathFromHost.
const std::string kProbe = std::string(GRIDORA_BIN_DIR) + "/cad_app_probe.so";
const std::string kNotAnApplication = std::string(GRIDORA_BIN_DIR) + "/module_probe.so";

using CadHostTest = gridora::testing::MachineTest;

std::vector<std::string> Messages() {
  return plat::cad::TranscriptTexts(plat::cad::OutputKind::Message);
}

TEST_F(CadHostTest, HostProcessAndVisibleMainWindow) {
  // No main window exists until the host is started. A second StartCadHost returns the same
  // process rather than starting another one.
  EXPECT_EQ(mdlNativeWindow_getMainHandle(0), nullptr);
  plat::ProcessId host = plat::cad::StartCadHost();
  EXPECT_EQ(plat::ProcessImageName(host), "ustation.exe");
  EXPECT_EQ(plat::cad::StartCadHost(), host);
  HWND main = mdlNativeWindow_getMainHandle(0);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(IsWindowVisible(main));
  DWORD owner = 0;
  GetWindowThreadProcessId(main, &owner);
  EXPECT_EQ(owner, host);
}

// A key-in cannot be defined for a function the module does not export. Matching ignores case and
// extra spaces, since "Probe  Start" is reached by " PROBE start ". A second unload fails, and the
// transcript records the load, key-in and unload in the order shown.
TEST_F(CadHostTest, LoadKeyinAndUnloadInOrder) {
  HMODULE app = plat::cad::LoadApplication(plat::WindowsPathFromHost(kProbe));
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(plat::cad::DefineKeyin("Probe  Start", app, "Probe_Start"));
  EXPECT_FALSE(plat::cad::DefineKeyin("probe missing", app, "Probe_Missing"));
  EXPECT_EQ(plat::cad::SendKeyin(" PROBE start "), 7);
  EXPECT_EQ(plat::cad::RunningCommand(), plat::cad::CommandKind::Primitive);
  ASSERT_TRUE(plat::cad::UnloadApplication(app));
  EXPECT_FALSE(plat::cad::UnloadApplication(app));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"InitInstance", "init", "start", "cleanup", "unload",
                                                  "ExitInstance"}));
  EXPECT_EQ(plat::cad::RunningCommand(), plat::cad::CommandKind::Default);
  // After a successful unload the module is no longer loaded.
  EXPECT_EQ(GetModuleHandle("cad_app_probe.dll"), nullptr);
  // Its key-ins went with it.
  EXPECT_EQ(plat::cad::SendKeyin("probe start"), -1);
}

TEST_F(CadHostTest, UnknownKeyinShowsAnError) {
  // An unknown key-in returns -1 and writes its text to the error transcript.
  EXPECT_EQ(plat::cad::SendKeyin("nothing here"), -1);
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Error),
            std::vector<std::string>{"Unknown key-in: nothing here"});
}

TEST_F(CadHostTest, LibrariesWithoutTheEntryPointAreNotApplications) {
  // A library without the application entry point is refused and not left loaded. A missing file
  // also returns null, with ERROR_MOD_NOT_FOUND as the last error.
  EXPECT_EQ(plat::cad::LoadApplication(plat::WindowsPathFromHost(kNotAnApplication)), nullptr);
  EXPECT_EQ(GetModuleHandle("module_probe.dll"), nullptr);
  EXPECT_EQ(plat::cad::LoadApplication("C:\\missing\\nothing.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

}  // namespace
