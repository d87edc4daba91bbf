/*
 * Loads the built probe module into the simulated machine and checks that its export catches the
 * platform's file error and returns that error's code: file-not-found for a missing file in an
 * existing folder, path-not-found when the folder itself is missing.
 */
#include <gtest/gtest.h>

#include "platform/win/drives.h"
#include "platform/win/modules.h"
#include "tests/support/machine_fixture.h"

namespace {

using BoundaryTest = gridora::testing::MachineTest;

TEST_F(BoundaryTest, AModuleCatchesThePlatformsException) {
  const std::string path = plat::WindowsPathFromHost(GRIDORA_BIN_DIR "/boundary_probe.so");
  HMODULE module = LoadLibrary(path.c_str());
  ASSERT_NE(module, nullptr) << plat::LastModuleLoadError();
  using Probe = int (*)(const char*);
  auto probe = reinterpret_cast<Probe>(GetProcAddress(module, "ProbeCatchFileError"));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe("C:\\no such file.bin"), static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(probe("C:\\no such folder\\file.bin"), static_cast<int>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
