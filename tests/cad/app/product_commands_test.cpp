// The help file and the support mail: what the shell is asked to open.
#include <gtest/gtest.h>

#include "cad/app/acad_func.h"
#include "cad/app/entry_points.h"
#include "cad/app/support_mail.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/cfgvar.h"
#include "platform/excel/excel_application.h"
#include "platform/win/registry.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"
#include "tests/support/excel_fixture.h"

namespace {

using ProductCommandsTest = gridora::testing::ExcelTest;

// Writes the install folder as the "Path" string under the product's key in HKEY_LOCAL_MACHINE.
// The length passed counts the terminating null, as REG_SZ data needs. A failed key creation
// returns only from this helper, so the calling test goes on.
void SetInstallPath(const char* path) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), static_cast<DWORD>(strlen(path) + 1));
  RegCloseKey(key);
}

TEST_F(ProductCommandsTest, HelpOpensTheInstalledFileOnlyWhenThePathIsKnown) {
  // With no install path stored yet, Product_Help still returns 1 but puts nothing in the shell's
  // request list.
  EXPECT_EQ(Product_Help(), 1);
  EXPECT_TRUE(plat::ShellRequests().empty());
  struct Case {
    const char* path;
    const char* opened;
  };
  // With or without the trailing backslash, the expected file has exactly one separator before
  // Gridora.chm.
  const Case cases[] = {
      {"C:\\Program Files\\Gridora", "C:\\Program Files\\Gridora\\Gridora.chm"},
      {"C:\\Program Files\\Gridora\\", "C:\\Program Files\\Gridora\\Gridora.chm"},
  };
  for (const Case& c : cases) {
    SetInstallPath(c.path);
    CAcadFunc::ShowHelp();
    // Requests from earlier cases stay in the list, so only the last one belongs to this case.
    const plat::ShellRequest& request = plat::ShellRequests().back();
    EXPECT_EQ(request.verb, "open");
    EXPECT_EQ(request.file, c.opened);
    EXPECT_EQ(request.parameters, "");
    EXPECT_EQ(request.directory, "");
    EXPECT_EQ(request.show, SW_SHOWNORMAL);
  }
}

// Letters, digits, space and "-._~" pass unchanged. Every other byte becomes %XX in uppercase hex,
// and each byte of a UTF-8 sequence is encoded on its own: é is C3 A9 → "%C3%A9".
TEST_F(ProductCommandsTest, InsertedTextsArePercentEncodedTheFixedTextIsNot) {
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"Az09 -._~", "Az09 -._~"},
      {"12.0 & 50%", "12.0 %26 50%25"},
      {"a?b=c#d\r\n+", "a%3Fb%3Dc%23d%0D%0A%2B"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncoded(c.text), c.encoded) << c.text;
}

TEST_F(ProductCommandsTest, SupportOpensTheMailWithTheVersions) {
  // The '&' and '%' in this version show that inserted texts are encoded (%26, %25). The body's
  // own "%0a%0d" separators stay as written.
  plat::SetExcelVersion("16.0 & 50%");
  mdlSystem_defineCfgVar("VELMORA_ZQ_SUPPORT", "help@gridora.example");
  EXPECT_EQ(Product_Support(), 1);
  // One call to Product_Support must make exactly one shell request.
  ASSERT_EQ(plat::ShellRequests().size(), 1u);
  const plat::ShellRequest& request = plat::ShellRequests().back();
  EXPECT_EQ(request.verb, "open");
  EXPECT_EQ(request.show, SW_SHOWNORMAL);
  // The system line's parentheses come out as %28/%29 and its trailing newline as uppercase %0A,
  // the same as an inserted text. The fixed separators stay lowercase.
  EXPECT_EQ(request.file,
            "mailto:help@gridora.example?body= Please provide the following info to help us troubleshooting. "
            "Thanks. %0a%0d Operation System: Professional Service Pack 1 %28Build 7601%29%0A %0a%0d CAD "
            "Platform Version: Power Products 8B0 %0a%0d Excel Version: 16.0 %26 50%25 %0a%0d Product Name: "
            "Gridora %0a%0d Product Version: 5.69 %0a%0d Problem Description: (Step by Step) %0a%0d "
            "Screenshot(s): (Optional) %0a%0d Please attach sample files (.dwg and/or .xls) to help us "
            "troubleshooting if applicable. %0a%0d We will working on your problem and give you answers ASAP.");
  EXPECT_TRUE(plat::RunningExcelProcesses().empty());  // the Excel started for the question quit
}

}  // namespace
