/*
 * Checks that GetInstallPath reads the Path value of the product key under HKEY_LOCAL_MACHINE and
 * returns it with one trailing backslash, whether or not the stored text already ends in one. A
 * missing key, a key without the value, and a 300-character path all give an empty string.
 */
#include "common/install_path.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

class InstallPathTest : public gridora::testing::MachineTest {
 protected:
  // Creates the key if it is missing and, unless text is null, writes Path with its terminating
  // zero counted in the size; a null text leaves the key with no Path value, which is the second
  // empty case below.
  static void SetPath(const char* text, DWORD type = REG_SZ) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    if (text) {
      ASSERT_EQ(RegSetValueEx(key, "Path", 0, type, reinterpret_cast<const BYTE*>(text),
                              static_cast<DWORD>(std::strlen(text) + 1)), ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }
};

TEST_F(InstallPathTest, ReadsThePathOfTheMachineKey) {
  EXPECT_EQ(GetInstallPath(), "");  // no key
  SetPath(nullptr);
  EXPECT_EQ(GetInstallPath(), "");  // key without the value
  struct Case { const char* stored; const char* expected; };
  const Case cases[] = {
      {"C:\\Program Files\\Gridora", "C:\\Program Files\\Gridora\\"},
      {"C:\\Program Files\\Gridora\\", "C:\\Program Files\\Gridora\\"},
  };
  for (const auto& c : cases) {
    SetPath(c.stored);
    EXPECT_EQ(GetInstallPath(), c.expected) << c.stored;
  }
  // A path this long gives an empty result rather than a shortened one.
  const std::string tooLong(300, 'p');
  SetPath(tooLong.c_str());
  EXPECT_EQ(GetInstallPath(), "");
}


}  // namespace
