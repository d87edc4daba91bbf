/*
 * Tests the simulated GetVersionEx: dwOSVersionInfoSize chooses between the basic and the extended
 * structure, any other size fails with ERROR_INSUFFICIENT_BUFFER and writes nothing, and a version
 * set with SetOsVersion lasts until ResetMachine restores the default. Buffers are prefilled with
 * a byte pattern so fields the call must not touch stay recognisable.
 */
#include "platform/win/os_version.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/last_error.h"
#include "tests/support/machine_fixture.h"

namespace {

class OsVersionTest : public gridora::testing::MachineTest {};

TEST_F(OsVersionTest, FillsTheStructureOfTheGivenSize) {
  OSVERSIONINFOEX ex;
  // The pattern marks every byte, so an unwritten field reads back as 0xCD bytes.
  std::memset(&ex, 0xCD, sizeof ex);
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionEx(&ex));
  // The size field keeps the caller's value.
  EXPECT_EQ(ex.dwOSVersionInfoSize, 156u);
  EXPECT_EQ(ex.dwMajorVersion, 6u);
  EXPECT_EQ(ex.dwMinorVersion, 1u);
  EXPECT_EQ(ex.dwBuildNumber, 7601u);
  EXPECT_EQ(ex.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_STREQ(ex.szCSDVersion, "Service Pack 1");
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

  // The basic size through the extended structure writes no extended field.
  OSVERSIONINFOEX basic;
  std::memset(&basic, 0xCD, sizeof basic);
  basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  // The basic size passed through the extended buffer fills only the basic fields; the suite mask
  // and product type keep the pattern.
  ASSERT_TRUE(GetVersionEx(reinterpret_cast<OSVERSIONINFO*>(&basic)));
  EXPECT_EQ(basic.dwBuildNumber, 7601u);
  EXPECT_EQ(basic.wSuiteMask, 0xCDCD);
  EXPECT_EQ(basic.wProductType, 0xCD);
}

TEST_F(OsVersionTest, WrongSizeFailsWithInsufficientBuffer) {
  // Zero, sizes near the accepted ones, and 157, one past the extended size accepted above, must
  // all be refused.
  for (const DWORD size : {0u, 147u, 152u, 157u}) {
    OSVERSIONINFOEX ex;
    std::memset(&ex, 0xAB, sizeof ex);
    ex.dwOSVersionInfoSize = size;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetVersionEx(&ex)) << size;
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << size;
    // A refused call leaves even the basic fields untouched.
    EXPECT_EQ(ex.dwMajorVersion, 0xABABABABu) << size;
  }
}

TEST_F(OsVersionTest, SettingLastsUntilReset) {
  plat::OsVersionSetting old = plat::DefaultOsVersion();
  old.version.dwMajorVersion = 4;
  old.version.dwMinorVersion = 10;
  old.version.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  // With extended data unavailable, the extended size is refused while the basic size still works.
  old.extendedAvailable = false;
  plat::SetOsVersion(old);
  OSVERSIONINFOEX ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  EXPECT_FALSE(GetVersionEx(&ex));
  OSVERSIONINFO basic{};
  basic.dwOSVersionInfoSize = sizeof basic;
  ASSERT_TRUE(GetVersionEx(&basic));
  EXPECT_EQ(basic.dwMinorVersion, 10u);

  // The reset restores the default version, including the extended structure.
  plat::ResetMachine(plat::CurrentMachine());
  ASSERT_TRUE(GetVersionEx(&ex));
  EXPECT_EQ(ex.dwMajorVersion, 6u);
}

}  // namespace
