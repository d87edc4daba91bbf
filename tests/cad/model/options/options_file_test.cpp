/*
 * Tests LoadOptionsFile on files that hold only a header string and a version, written through
 * CArchive. A wrong header or a version above 4 gives 0, leaves the setup's version at 4 and adds
 * one transcript message. A file that cannot be read gives 0 and one message box naming the
 * reason. An accepted header in any letter case gives 1 and takes the file's version.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/model/options/gridora_setup.h"
#include "platform/archive/archive.h"
#include "platform/cad/transcript.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"

namespace {

class OptionsFileTest : public gridora::testing::MachineTest {
 protected:
  // The archive fills a byte vector that is then written to old.opt under DriveC(), where the
  // later load of "C:\old.opt" finds it.
  void WriteOptionsFile(const std::string& header, LONG version) {
    std::vector<BYTE> bytes;
    CArchive ar(bytes, CArchive::store);
    ar << std::string_view(header) << version;
    ar.Close();
    std::ofstream(DriveC() / "old.opt", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(OptionsFileTest, NotAnOptionsFileGivesZeroAndTheMessage) {
  struct Case {
    const char* header;
    LONG version;
  };
  // Version 5 is one past the accepted range, the second header is not the options header, and an
  // empty header matches nothing.
  const Case cases[] = {{"Gridora MS Options", 5}, {"Gridora MS Font Map", 2}, {"", 1}};
  for (const Case& c : cases) {
    WriteOptionsFile(c.header, c.version);
    plat::cad::ClearTranscript();
    GridoraSetup setup;
    EXPECT_EQ(setup.LoadOptionsFile("C:\\old.opt"), 0) << c.header << c.version;
    EXPECT_EQ(setup.version, 4);  // untouched
    EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message),
              std::vector<std::string>{"Invalid options file."});
  }
}

// A device is refused before a byte is read: it has no size and no end.
TEST_F(OptionsFileTest, AFileThatCannotBeReadShowsTheFileError) {
  for (const auto& [path, says] : {std::pair{"C:\\missing.opt", "file not found"},
                                   std::pair{"Z:\\dev\\zero", "not a regular file"}}) {
    // Counted before the call, so each path must add exactly one box.
    const std::size_t boxesBefore = plat::MessageBoxes().size();
    GridoraSetup setup;
    EXPECT_EQ(setup.LoadOptionsFile(path), 0) << path;
    ASSERT_EQ(plat::MessageBoxes().size(), boxesBefore + 1) << path;
    EXPECT_NE(plat::MessageBoxes().back().text.find(says), std::string::npos) << plat::MessageBoxes().back().text;
  }
}

// An accepted file gives 1 whatever its body holds; the header's case and
// every version up to 4 are accepted.
TEST_F(OptionsFileTest, AnAcceptedFileGivesOneAndTakesTheVersion) {
  struct Case {
    const char* header;
    LONG version;
  };
  const Case cases[] = {{"gridora ms options", 3}, {"Gridora MS Options", 4}, {"GRIDORA MS OPTIONS", 0}};
  for (const Case& c : cases) {
    WriteOptionsFile(c.header, c.version);
    plat::cad::ClearTranscript();
    GridoraSetup setup;
    EXPECT_EQ(setup.LoadOptionsFile("C:\\old.opt"), 1) << c.header << c.version;
    EXPECT_EQ(setup.version, c.version);
    EXPECT_TRUE(plat::cad::TranscriptTexts(plat::cad::OutputKind::Message).empty());
  }
}

}  // namespace
