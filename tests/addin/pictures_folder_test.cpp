// The pictures folder the Other page accepts on OK, and the sections the
// option pages use.
#include "addin/pictures_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/option_keys.h"
#include "addin/option_sections.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"

namespace {

// Each test has an existing drawing folder and a current directory elsewhere, so a folder resolved
// against the current directory would land in C:\Elsewhere.
class PicturesFolderTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
    CreateDirectory("C:\\Drawings", nullptr);
    CreateDirectory("C:\\Elsewhere", nullptr);
    SetCurrentDirectory("C:\\Elsewhere");
  }
};

// CheckPicturesFolder only judges the typed folder; PreparePicturesFolder gives the same verdict,
// also creates the folder and shows any box, and may replace the string.
TEST_F(PicturesFolderTest, AcceptedCreatedOrRefused) {
  // MAX_PATH characters, one more than a path may hold with its terminating null.
  const std::string longName(MAX_PATH, 'p');
  // Two of these joined by a backslash make 401 characters.
  const std::string deep = std::string(200, 'd');
  const struct {
    const char* name;
    const char* drawingFolder;
    std::string typed;
    bool accepted;
    std::string stored;   // the folder after the call
    const char* created;  // a folder that must exist afterwards
    std::string message;
  } cases[] = {
      {"relative below the drawing", "C:\\Drawings", "Pics", true, "Pics", "C:\\Drawings\\Pics", ""},
      {"relative, trailing backslash", "C:\\Drawings", "Pics2\\", true, "Pics2\\", "C:\\Drawings\\Pics2", ""},
      {"absolute", "C:\\Drawings", "C:\\Abs", true, "C:\\Abs", "C:\\Abs", ""},
      {"exists already", "C:\\Drawings", "..\\Elsewhere", true, "..\\Elsewhere", "C:\\Elsewhere", ""},
      {"missing parent", "C:\\Drawings", "No\\Pics", false, "No\\Pics", nullptr, "Failed to create C:\\Drawings\\No\\Pics."},
      // Not a folder below the current directory's: the drawing folder's.
      {"missing drawing folder", "C:\\Gone", "Pics", false, "Pics", nullptr, "Failed to create C:\\Gone\\Pics."},
      {"empty", "C:\\Drawings", "", false, "", nullptr, "Please enter a valid path."},
      {"260 characters", "C:\\Drawings", longName, false, longName, nullptr, "Please enter a valid path."},
      {"too long with the drawing folder", "C:\\Drawings", deep + "\\" + deep, false, deep + "\\" + deep, nullptr,
       "Please enter a valid path."},
      {"no drawing folder", "", "Pics", true, CUtiFunc::GetSpecialFolder() + "Gridora Pictures\\", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ClearMessageBoxes();
    // An empty string here reads as no drawing folder, which is what the last case needs.
    CRegistry::SetString(kMainSection, "CurDrawingFolder", c.drawingFolder);
    std::string folder = c.typed;
    // Measured before either call, so the check after the first call can show that it left the
    // folder as it was.
    const bool existed = c.created && PathIsDirectory(c.created);
    EXPECT_EQ(CheckPicturesFolder(folder), c.accepted);
    if (c.created) {
      EXPECT_EQ(PathIsDirectory(c.created) != FALSE, existed);  // the check creates nothing
    }
    // Boxes from the check are dropped, so the expected message below counts only those from
    // PreparePicturesFolder.
    plat::ClearMessageBoxes();
    EXPECT_EQ(PreparePicturesFolder(folder), c.accepted);
    // The string changes only in the fallback case; refused values stay as typed for the user to
    // correct.
    EXPECT_EQ(folder, c.stored);
    if (c.created) {
      EXPECT_TRUE(PathIsDirectory(c.created));
    }
    if (c.message.empty()) {
      EXPECT_TRUE(plat::MessageBoxes().empty());
    } else {
      ASSERT_EQ(plat::MessageBoxes().size(), 1u);
      EXPECT_EQ(plat::MessageBoxes()[0].text, c.message);
    }
    EXPECT_EQ(plat::FullWindowsPath("."), "C:\\Elsewhere");  // the current directory stays
  }
  // Relative names were never created below the current directory, even in the cases that failed.
  EXPECT_FALSE(PathIsDirectory("C:\\Elsewhere\\Pics"));
}

// The sections by mode and settings (the main section's UseGlobalOption,
// AutoLoadOptTemplate and GridoraOptFile).
TEST_F(PicturesFolderTest, OptionSectionsByModeAndSettings) {
  // Mode 1 uses the current table's section unless the global option is set; mode 0 uses the
  // automatic section only when a template is loaded automatically and named; mode 2 and all other
  // rows here use the main section.
  const struct {
    int mode;
    int useGlobal;
    int autoLoad;
    const char* templateFile;
    const char* editOrMain;
    const char* editAutoOrMain;
  } cases[] = {
      {0, 0, 0, "", kMainSection, kMainSection},
      {0, 0, 1, "C:\\t.opt", kMainSection, kAutoOptionsSection},
      {0, 0, 1, "", kMainSection, kMainSection},  // no template named: no automatic template
      {1, 0, 1, "C:\\t.opt", kCurrentOptionsSection, kCurrentOptionsSection},
      {1, 1, 1, "C:\\t.opt", kMainSection, kMainSection},
      {2, 0, 1, "C:\\t.opt", kMainSection, kMainSection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.useGlobal << c.autoLoad << c.templateFile);
    CRegistry::SetInt(kMainSection, kUseGlobalOption, c.useGlobal);
    CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, c.autoLoad);
    CRegistry::SetString(kMainSection, kGridoraOptFile, c.templateFile);
    EXPECT_STREQ(option_sections::EditOrMain(c.mode), c.editOrMain);
    EXPECT_STREQ(option_sections::EditAutoOrMain(c.mode), c.editAutoOrMain);
  }
}

}  // namespace
