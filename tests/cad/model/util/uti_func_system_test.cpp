// CUtiFunc's use of the machine: special folders, the version text for the
// support mail, and the font map settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/registry.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/cfgvar.h"
#include "platform/win/os_version.h"
#include "platform/win/registry.h"
#include "platform/win/shell_folders.h"
#include "tests/support/machine_fixture.h"

namespace {

class UtiFuncSystemTest : public gridora::testing::MachineTest {
 protected:
  // The registry root is put back to the user hive with no subkey, so the root set by the font map
  // test does not stay in force for later tests.
  void TearDown() override {
    CRegistry::SetRoot(HKEY_CURRENT_USER, "");
    MachineTest::TearDown();
  }
};

TEST_F(UtiFuncSystemTest, SpecialFolderEndsInABackslash) {
  char expected[MAX_PATH] = {};
  // The expected path comes straight from the shell, so the only thing under test is the trailing
  // backslash added to it.
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, expected), S_OK);
  std::string path = "old";
  EXPECT_EQ(CUtiFunc::GetSpecialFolder(path, CSIDL_PERSONAL), 1);
  EXPECT_EQ(path, std::string(expected) + "\\");

  path = "old";
  // On failure the call returns 0 and leaves the output string untouched.
  EXPECT_EQ(CUtiFunc::GetSpecialFolder(path, 0x7F), 0);  // a folder the machine does not have
  EXPECT_EQ(path, "old");
}

// One OS version setting and the text expected from it. extended says whether the fuller version
// structure is reported as available; without it, the edition comes from the registry.
struct VersionCase {
  const char* name;
  DWORD platform, major, minor, build;
  const char* servicePack;
  BYTE productType;
  WORD suite;
  bool extended;
  const char* text;
};

TEST_F(UtiFuncSystemTest, WindowsVersionText) {
  // Cases with extended set build the edition from product type and suite mask. In the 9x cases
  // the service-pack text " B" or " A" becomes the OSR2 or SE suffix. For XP only the low word of
  // the build number, 0x0A28 = 2600, appears in the text.
  const VersionCase cases[] = {
      {"7 workstation", 2, 6, 1, 7601, "Service Pack 1", 1, 0x100, true,
       "Professional Service Pack 1 (Build 7601)\n"},
      {"XP home", 2, 5, 1, 0x0A280A28, "Service Pack 3", 1, 0x200, true,
       "Microsoft Windows XP Personal Service Pack 3 (Build 2600)\n"},
      {"2000 datacenter", 2, 5, 0, 2195, "", 3, 0x82, true,
       "Microsoft Windows 2000 DataCenter Server  (Build 2195)\n"},
      {"2000 advanced", 2, 5, 0, 2195, "", 3, 0x2, true,
       "Microsoft Windows 2000 Advanced Server  (Build 2195)\n"},
      {"2003 server", 2, 5, 2, 3790, "", 3, 0, true, "Server  (Build 3790)\n"},
      {"domain controller", 2, 6, 1, 7601, "", 2, 0, true, " (Build 7601)\n"},
      {"NT 4 basic", 2, 4, 0, 1381, "Service Pack 6", 0, 0, false,
       "Microsoft Windows NT Server version 4.0 Service Pack 6 (Build 1381)\n"},
      {"95 OSR2", 1, 4, 0, 950, " B", 0, 0, false, "Microsoft Windows 95 OSR2 "},
      {"98 SE", 1, 4, 10, 2222, " A", 0, 0, false, "Microsoft Windows 98 SE "},
      {"Me", 1, 4, 90, 3000, "", 0, 0, false, "Microsoft Windows Me "},
      {"Win32s", 0, 1, 30, 0, "", 0, 0, false, "Microsoft Win32s "},
      {"other platform", 3, 6, 0, 0, "", 1, 0, true, ""},
  };
  // The basic structure finds the edition in the registry.
  HKEY key = nullptr;
  // The basic path reads ProductType under this key, so the value is written before any case runs.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char type[] = "lanmannt";
  // sizeof type counts the closing NUL, which a REG_SZ value is stored with.
  ASSERT_EQ(RegSetValueEx(key, "ProductType", 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type),
            ERROR_SUCCESS);
  RegCloseKey(key);
  for (const auto& c : cases) {
    // The setting is value-initialised, so any field a case does not set is zero.
    plat::OsVersionSetting setting{};
    setting.version.dwPlatformId = c.platform;
    setting.version.dwMajorVersion = c.major;
    setting.version.dwMinorVersion = c.minor;
    setting.version.dwBuildNumber = c.build;
    std::strcpy(setting.version.szCSDVersion, c.servicePack);
    setting.version.wProductType = c.productType;
    setting.version.wSuiteMask = c.suite;
    setting.extendedAvailable = c.extended;
    plat::SetOsVersion(setting);
    // The same registry value serves every case; only the basic NT 4 case prints its edition,
    // "Server".
    EXPECT_EQ(CUtiFunc::GetWindowsVersionText(), c.text) << c.name;
  }
}

// No ProductType value is written in this test, so the edition word is missing from the basic NT
// text. The empty service pack leaves two blanks before the build.
TEST_F(UtiFuncSystemTest, BasicEditionWithoutRegistryValueIsBlank) {
  plat::OsVersionSetting setting = plat::DefaultOsVersion();
  setting.version.dwMajorVersion = 4;
  setting.version.dwMinorVersion = 0;
  setting.version.dwBuildNumber = 1381;
  std::strcpy(setting.version.szCSDVersion, "");
  setting.extendedAvailable = false;
  plat::SetOsVersion(setting);
  EXPECT_EQ(CUtiFunc::GetWindowsVersionText(), "Microsoft Windows NT version 4.0  (Build 1381)\n");
}

TEST_F(UtiFuncSystemTest, AutoFontMapSettings) {
  // The auto font map flag is read under this registry root.
  CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  int autoLoad = 7;
  std::string path = "unchanged.gfm";
  // With no AutoLoadFontMap value, the flag reads 0 and the path is left as it was.
  CUtiFunc::GetAutoFontMapFile(autoLoad, path);
  EXPECT_EQ(autoLoad, 0);
  EXPECT_EQ(path, "unchanged.gfm");

  ASSERT_EQ(CRegistry::SetInt("Gridora", "AutoLoadFontMap", 1), 1);
  ASSERT_EQ(mdlSystem_defineCfgVar("MAPS", "C:\\Maps\\"), SUCCESS);
  // This variable refers to the one defined just above; the expected path shows that $(MAPS) is
  // expanded.
  ASSERT_EQ(mdlSystem_defineCfgVar("VELMORA_ZQ_GFM", "$(MAPS)office.gfm"), SUCCESS);
  CUtiFunc::GetAutoFontMapFile(autoLoad, path);
  EXPECT_EQ(autoLoad, 1);
  EXPECT_EQ(path, "C:\\Maps\\office.gfm");
}

}  // namespace
