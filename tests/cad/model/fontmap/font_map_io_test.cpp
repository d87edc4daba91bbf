/*
 * Runs ExcelFontMapArray::SaveToFile and LoadFromFile against a simulated machine whose C: drive
 * is a host folder. The tests check the bytes on disk against WriteFontMapFile, and they check
 * that a failed save or load leaves both the old file and the in-memory map unchanged. They also
 * check where each error is reported: in a message box, or in the transcript when no owner window
 * is given. Both calls return 1 on success and 0 on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/fontmap/font_map_file.h"
#include "platform/cad/transcript.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/font_map_entries.h"

namespace {

using gridora::testing::MakeFontMapEntry;

// A machine with a folder C:\maps and a map that a failed load must not touch.
class FontMapIoTest : public gridora::testing::MachineTest {
 protected:
  // The transcript is cleared so each test sees only the messages from its own calls.
  void SetUp() override {
    MachineTest::SetUp();
    std::filesystem::create_directories(DriveC() / "maps");
    plat::cad::ClearTranscript();
    map_.widthFactorText = "0.75";
    map_.entries = {MakeFontMapEntry("Arial", "Bold", "STANDARD", 1, kFontKindDgn),
                    MakeFontMapEntry("Tahoma", "Italic", "romans", 7, kFontKindShx)};
  }
  // The names in C:\maps: a save leaves no temporary file behind.
  std::vector<std::string> FolderNames() const {
    // Tests compare this list with the target name alone, so any other file a save leaves in the
    // folder fails them.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DriveC() / "maps"))
      names.push_back(entry.path().filename().string());
    return names;
  }
  void WriteHostFile(const char* name, const std::vector<BYTE>& bytes) {
    // Writes through the host file system rather than SaveToFile, to plant an existing or
    // malformed file.
    std::ofstream(DriveC() / "maps" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<BYTE> ReadHostFile(const char* name) {
    std::ifstream in(DriveC() / "maps" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Another map's file bytes with the first `size` bytes kept.
  std::vector<BYTE> OtherMapBytes(std::size_t size = SIZE_MAX) {
    ExcelFontMapArray other;
    other.entries = {MakeFontMapEntry("Verdana", "Regular", "Verdana", 40, kFontKindTrueType)};
    std::vector<BYTE> bytes = WriteFontMapFile(other);
    // The default SIZE_MAX keeps the whole file. A smaller size cuts it short to make a damaged
    // one.
    if (size < bytes.size()) bytes.resize(size);
    return bytes;
  }
  ExcelFontMapArray map_;
};

TEST_F(FontMapIoTest, SavedFileLoadsBackEqual) {
  ASSERT_EQ(map_.SaveToFile("C:\\maps\\user.gfm"), 1);
  EXPECT_EQ(ReadHostFile("user.gfm"), WriteFontMapFile(map_));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"user.gfm"});
  ExcelFontMapArray loaded;
  ASSERT_EQ(loaded.LoadFromFile("C:\\maps\\user.gfm", nullptr), 1);
  EXPECT_EQ(loaded, map_);
  // A successful load also writes one message naming the path to the transcript.
  EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message),
            std::vector<std::string>{"C:\\maps\\user.gfm is loaded."});
}

TEST_F(FontMapIoTest, SaveReplacesAnOldFile) {
  WriteHostFile("user.gfm", OtherMapBytes());
  ASSERT_EQ(map_.SaveToFile("C:\\maps\\user.gfm"), 1);
  EXPECT_EQ(ReadHostFile("user.gfm"), WriteFontMapFile(map_));
}

TEST_F(FontMapIoTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  WriteHostFile("user.gfm", OtherMapBytes());
  // Every file write fails with this error until it is cleared right after the save, so it does
  // not reach later steps.
  plat::SetFileWriteFailure(ERROR_DISK_FULL);
  const std::size_t boxesBefore = plat::MessageBoxes().size();
  EXPECT_EQ(map_.SaveToFile("C:\\maps\\user.gfm"), 0);
  plat::SetFileWriteFailure(ERROR_SUCCESS);
  EXPECT_EQ(ReadHostFile("user.gfm"), OtherMapBytes());
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"user.gfm"});
  // Exactly one message box is shown, and its text carries the disk-full reason.
  ASSERT_EQ(plat::MessageBoxes().size(), boxesBefore + 1);
  EXPECT_NE(plat::MessageBoxes().back().text.find("disk full"), std::string::npos);
  // An empty path and a drive that does not exist also make the save fail.
  EXPECT_EQ(map_.SaveToFile(""), 0);
  EXPECT_EQ(map_.SaveToFile("Q:\\nowhere\\user.gfm"), 0);
}

// A device is refused before a byte is read: it has no size and no end.
TEST_F(FontMapIoTest, AFileThatCannotBeReadShowsTheFileErrorAndKeepsTheMap) {
  const ExcelFontMapArray before = map_;
  for (const auto& [path, says] : {std::pair{"C:\\maps\\missing.gfm", "file not found"},
                                   std::pair{"Z:\\dev\\zero", "not a regular file"}}) {
    // For each path, the load must return 0, leave the map as it was and add one box whose text
    // names the cause.
    const std::size_t boxesBefore = plat::MessageBoxes().size();
    EXPECT_EQ(map_.LoadFromFile(path, nullptr), 0) << path;
    EXPECT_EQ(map_, before);
    ASSERT_EQ(plat::MessageBoxes().size(), boxesBefore + 1) << path;
    EXPECT_NE(plat::MessageBoxes().back().text.find(says), std::string::npos) << plat::MessageBoxes().back().text;
  }
}

struct InvalidCase {
  const char* name;
  bool damaged;  // false: wrong header or version
  bool owner;
};

// Covers the four pairings of error kind and owner window. With an owner, both kinds go to an OK
// message box owned by that window. Without one, a damaged file becomes a transcript message and a
// bad header becomes a transcript message-box entry.
TEST_F(FontMapIoTest, InvalidFilesAreReportedWhereTheCallerShowsThem) {
  const char* path = "C:\\maps\\bad.gfm";
  const std::string text = std::string("Invalid font map file: ") + path;
  const HWND owner = reinterpret_cast<HWND>(0x1234);
  const InvalidCase cases[] = {{"header, owner", false, true},
                               {"header, no owner", false, false},
                               {"damaged, owner", true, true},
                               {"damaged, no owner", true, false}};
  for (const InvalidCase& c : cases) {
    // Thirty bytes cut the other map's file short. The full file stays well formed except for its
    // version.
    std::vector<BYTE> bytes = c.damaged ? OtherMapBytes(30) : OtherMapBytes();
    // Byte 20 follows the 20-byte header, so it is the low byte of the file version.
    if (!c.damaged) bytes[20] = 3;  // file version 3
    WriteHostFile("bad.gfm", bytes);
    // The transcript is cleared per case so the checks below see only this load's output.
    plat::cad::ClearTranscript();
    const std::size_t boxesBefore = plat::MessageBoxes().size();
    const ExcelFontMapArray before = map_;
    EXPECT_EQ(map_.LoadFromFile(path, c.owner ? owner : nullptr), 0) << c.name;
    EXPECT_EQ(map_, before) << c.name;
    if (c.owner) {
      ASSERT_EQ(plat::MessageBoxes().size(), boxesBefore + 1) << c.name;
      const plat::MessageBoxRecord& box = plat::MessageBoxes().back();
      EXPECT_EQ(box.owner, owner);
      // The caption is a fixed title string, and the text names the path that failed.
      EXPECT_EQ(box.caption, "Velmora Gridora for Power Products V8i");
      EXPECT_EQ(box.text, text);
      EXPECT_EQ(box.type & MB_TYPEMASK, MB_OK);
    } else if (c.damaged) {
      EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message),
                std::vector<std::string>{text});
    } else {
      EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox),
                std::vector<std::string>{text});
    }
  }
}

}  // namespace
