// The pictures folder and the names of the image files written in it.
#include "addin/picture_files.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"
#include "platform/win/time.h"
#include "tests/support/machine_fixture.h"

namespace {

// Shape types passed to MakePictureFileName: in the cases below only pictures get "Picture"
// shortened to "pic", and only charts get ".bmp" added under older version numbers.
constexpr long kPicture = 13;
constexpr long kChart = 3;

// Every test roots the registry under the current user's key, so GetPicturesFolder and
// MakePictureFileName read the settings that the test writes under "Gridora".
class PictureFilesTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
  }
  // The fallback folder expected whenever a folder below the drawing cannot be used; it ends in a
  // backslash like every folder the code returns.
  static std::string DocumentsPictures() { return CUtiFunc::GetSpecialFolder() + "Gridora Pictures\\"; }
};

// The pictures setting is resolved against the drawing's folder only when that folder is set, is
// not empty and exists, and when the target can be made with one new level; every other case falls
// back.
TEST_F(PictureFilesTest, FolderIsBelowTheDrawingOnlyWhenItCanBeMade) {
  ASSERT_TRUE(CreateDirectory("C:\\Plans", nullptr));
  ASSERT_TRUE(CreateDirectory("C:\\Exists", nullptr));
  // A current directory of its own lets the last check show that resolving a relative setting
  // never moves it.
  ASSERT_TRUE(SetCurrentDirectory("C:\\Exists"));
  struct Case {
    const char* drawingFolder;  // null: not set
    const char* picturesFolder;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, "C:\\Elsewhere", DocumentsPictures()},  // no drawing: the setting is not read
      {"", "Pics", DocumentsPictures()},
      {"C:\\Plans", nullptr, DocumentsPictures()},
      {"C:\\Plans", "Pics", "C:\\Plans\\Pics\\"},
      {"C:\\Plans", "..\\Shared Pics\\", "C:\\Shared Pics\\"},
      {"C:\\Plans", "C:\\Exists", "C:\\Exists\\"},
      {"C:\\Plans", "C:\\Missing\\Deep", DocumentsPictures()},  // its parent is missing
      {"C:\\Gone", "Pics", DocumentsPictures()},                   // the drawing's folder is missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drawingFolder ? c.drawingFolder : "(none)") + " " +
                 (c.picturesFolder ? c.picturesFolder : "(none)"));
    // Deleting the key before each case keeps an earlier case's drawing or pictures value from
    // leaking into the next.
    CRegistry::DeleteKey("Gridora");
    if (c.drawingFolder) CRegistry::SetString("Gridora", "CurDrawingFolder", c.drawingFolder);
    if (c.picturesFolder) CRegistry::SetString("Gridora", "PicturesFolder", c.picturesFolder);
    const std::string folder = GetPicturesFolder();
    EXPECT_EQ(folder, c.expected);
    // Whichever folder is returned, fallback included, must exist after the call.
    EXPECT_TRUE(PathIsDirectory(folder.c_str()));
    EXPECT_EQ(plat::FullWindowsPath("."), "C:\\Exists");
  }
}

TEST_F(PictureFilesTest, NamesComeFromTheBookAndTheShapeAndStayInTheFolder) {
  SYSTEMTIME now;
  now.wYear = 2026;
  now.wMonth = 12;
  now.wDay = 4;
  now.wHour = 9;
  now.wMinute = 5;
  // A fixed clock makes the prefix of an unsaved book predictable: year, month, day, hour and
  // minute, each zero-padded, with no underscore after them.
  plat::SetFixedTime(now);
  struct Case {
    const char* name;
    const char* bookPath;
    const char* bookName;
    long type;
    int excelVersion;
    const char* file;  // below the folder; null: no file
  };
  // The book name loses only its last extension ("Q1.Plan.xlsx" gives "Q1.Plan") and gets "_";
  // each exact "Picture" in a picture's name becomes "pic"; characters not allowed in a file name
  // become "_", while dots stay; an empty name gives no path.
  const Case cases[] = {
      {"Picture 3", "C:\\Books", "Costs.xlsx", kPicture, 14, "Costs_pic 3"},
      {"Picture 3", "", "Book1", kPicture, 14, "202612040905pic 3"},  // never saved
      {"Picture 3", "C:\\Books", "Q1.Plan.xlsx", kPicture, 11, "Q1.Plan_pic 3"},
      {"My Picture Picture", "C:\\Books", "Costs.xlsx", kPicture, 14, "Costs_My pic pic"},
      {"picture 4", "C:\\Books", "Costs.xlsx", kPicture, 14, "Costs_picture 4"},
      {"..\\a:b", "C:\\Books", "Costs.xlsx", kPicture, 14, "Costs_.._a_b"},
      {"a*b?c\"d<e>f|g/h\ti\x7Fj", "C:\\Books", "Costs.xlsx", kPicture, 14, "Costs_a_b_c_d_e_f_g_h_i_j"},
      {"Chart 1", "C:\\Books", "Costs.xlsx", kChart, 12, "Costs_Chart 1"},
      {"Picture 2", "C:\\Books", "Costs.xlsx", kChart, 11, "Costs_Picture 2.bmp"},
      {"Chart 1", "", "Book1", kChart, 11, "202612040905Chart 1.bmp"},
      {"", "C:\\Books", "Costs.xlsx", kPicture, 14, nullptr},
  };
  // Read once, because no setting is written in this test and every expected path sits below this
  // folder.
  const std::string folder = GetPicturesFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = MakePictureFileName(c.name, c.bookPath, c.bookName, c.type, c.excelVersion);
    EXPECT_EQ(path, c.file ? folder + c.file : "");
  }
}

TEST_F(PictureFilesTest, LongNamesAreShortenedToTheRecordsPathField) {
  std::string longName;
  // 200 two-byte characters, 400 bytes in all, too many for the path field.
  for (int i = 0; i < 200; ++i) longName += "\xC3\xA9";  // é, two bytes each
  const std::string path = MakePictureFileName(longName, "C:\\Books", "Costs.xlsx", kPicture, 14);
  const std::string start = GetPicturesFolder() + "Costs_";
  ASSERT_EQ(path.compare(0, start.size(), start), 0);
  EXPECT_LE(path.size() + kPictureExtensionLength, kMaxPicturePath);
  // One byte may go unused, because the cut backs off rather than split a character.
  EXPECT_GE(path.size() + kPictureExtensionLength, kMaxPicturePath - 1);
  // 0xC3 is the lead byte of each character here, so a path ending in it would end in half a
  // character.
  EXPECT_NE(static_cast<unsigned char>(path.back()), 0xC3) << "cut inside a character";

  // A folder that leaves one byte for the name, and one that leaves none.
  ASSERT_TRUE(CreateDirectory("C:\\Plans", nullptr));
  CRegistry::SetString("Gridora", "CurDrawingFolder", "C:\\Plans");
  // The folder "C:\" plus N x's plus "\" is N + 4 bytes with N = max - extension - 5, so it leaves
  // exactly one byte: the "C" of "Costs_".
  const std::string roomForOne = "C:\\" + std::string(kMaxPicturePath - kPictureExtensionLength - 5, 'x');
  CRegistry::SetString("Gridora", "PicturesFolder", roomForOne.c_str());
  EXPECT_EQ(MakePictureFileName("Picture 1", "C:\\Books", "Costs.xlsx", kPicture, 14), roomForOne + "\\C");
  const std::string roomForNone = roomForOne + "y";
  CRegistry::SetString("Gridora", "PicturesFolder", roomForNone.c_str());
  // One byte longer, the folder leaves no room for any name, and the result is empty instead of a
  // bare folder.
  EXPECT_EQ(MakePictureFileName("Picture 1", "C:\\Books", "Costs.xlsx", kPicture, 14), "");
}

}  // namespace
