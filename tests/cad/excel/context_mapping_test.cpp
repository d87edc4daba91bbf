// The level and colour mapping as the add-in reads it in Excel's process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"
#include "platform/cad/levels.h"
#include "platform/cad/message_box.h"
#include "platform/cad/transcript.h"
#include "platform/core/textconv.h"
#include "platform/win/file_mapping.h"
#include "platform/win/processes.h"
#include "tests/support/session_fixture.h"

namespace {

using gridora::testing::SessionTest;
using plat::cad::OutputKind;

class ContextMappingTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Each test starts an Excel process, so the mapping can be read through another process's
    // view.
    excel_ = plat::CreateProcess("EXCEL.EXE");
  }

  // The mapping's bytes as a reader in Excel's process sees them; empty when
  // there is no mapping.
  std::string ReadInExcel() const {
    // Until the scope ends, the calls below act as Excel's process.
    plat::ProcessScope scope(excel_);
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, kContextMappingName);
    // Without a mapping of that name the result is an empty string, which the release test relies
    // on.
    if (!mapping) return {};
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    MEMORY_BASIC_INFORMATION info;
    std::string bytes;
    // The view's length is taken from VirtualQuery's RegionSize. The tests rely on the bytes
    // ending at the mapping's last byte.
    if (view && VirtualQuery(view, &info, sizeof info)) bytes.assign(static_cast<const char*>(view), info.RegionSize);
    if (view) UnmapViewOfFile(view);
    CloseHandle(mapping);
    return bytes;
  }

  static void AddLevel(const std::u16string& name) {
    LevelID id = 0;
    ASSERT_EQ(mdlLevel_create(&id, mdlModelRef_getActive(), name.c_str(), LEVEL_NULL_ID), SUCCESS);
  }

  // The field of the level list after the key, or empty.
  static std::vector<std::string> LevelFields(const std::string& text) {
    // Only the first line is searched.
    const std::string line = text.substr(0, text.find('\n'));
    std::vector<std::string> fields;
    // The +1 skips the bar after the key. Each field ends at a bar, so "KEY|*Default|Text|" gives
    // "*Default" and "Text", and text after the last bar is not a field.
    std::size_t from = std::strlen(kLevelListKey) + 1;
    for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
      fields.push_back(line.substr(from, bar - from));
    return fields;
  }

  plat::ProcessId excel_ = 0;
};

TEST_F(ContextMappingTest, ExcelReadsBothLinesAndOneNulByte) {
  AddLevel(u"Text");
  RGBColorDef table[256];
  ASSERT_EQ(mdlColor_getColorTable(table, mdlModelRef_getActive()), SUCCESS);
  // Each colour is written as R + G*256 + B*65536. White (255,255,255) gives 16777215, red gives
  // 255, and entry 255 (1,2,3) gives 1 + 512 + 196608 = 197121.
  table[0] = {255, 255, 255};
  table[1] = {255, 0, 0};
  table[255] = {1, 2, 3};
  ASSERT_EQ(mdlColor_setColorTable(table, mdlModelRef_getActive()), SUCCESS);

  WriteDgnContextMapping();
  const std::string bytes = ReadInExcel();

  const std::string levels = std::string(kLevelListKey) + "|*Default|Text|\n";
  ASSERT_EQ(bytes.substr(0, levels.size()), levels);
  const std::string colors = bytes.substr(levels.size());
  const std::string start = std::string(kColorTableKey) + "|16777215|255|";
  EXPECT_EQ(colors.substr(0, start.size()), start);
  // 257 bars: one after the key and one after each of the 256 entries.
  EXPECT_EQ(std::count(colors.begin(), colors.end(), '|'), 257);
  EXPECT_TRUE(colors.ends_with("|197121|\n" + std::string(1, '\0'))) << colors.substr(colors.size() - 12);
  // The only NUL is the last byte, ending the text.
  EXPECT_EQ(bytes.find('\0'), bytes.size() - 1);
}

TEST_F(ContextMappingTest, LevelNamesAreCutOnACharacterBoundaryAndKeepTheirBars) {
  const std::u16string accented(300, u'\u00e9');  // two bytes each in the code page
  AddLevel(accented);
  AddLevel(std::u16string(300, u'L'));
  AddLevel(u"A|B");

  const std::vector<std::string> fields = LevelFields(BuildLevelList());
  // 129 two-byte characters make 258 bytes, and a 130th would make 260, so names are cut to at
  // most 259 bytes without splitting a character.
  ASSERT_EQ(fields.size(), 5u);  // "A|B" gives two fields, as a reader splits it
  EXPECT_EQ(fields[1], plat::Utf16ToUtf8(std::u16string(129, u'\u00e9')));
  EXPECT_EQ(fields[2], std::string(259, 'L'));
  EXPECT_EQ(fields[3] + "|" + fields[4], "A|B");
}

// An update must keep the handle and the bytes: the later level does not appear. After a release
// the mapping is gone, and an update does not make a new one.
TEST_F(ContextMappingTest, AnUpdateNeitherWritesNorRemovesTheMapping) {
  WriteDgnContextMapping();
  const HANDLE written = ContextMappingHandle;
  const std::string before = ReadInExcel();
  AddLevel(u"Later");

  FuncState = kFuncStateUpdate;
  WriteDgnContextMapping();
  EXPECT_EQ(ContextMappingHandle, written);
  EXPECT_EQ(ReadInExcel(), before);

  ReleaseEnvironment();
  EXPECT_EQ(ReadInExcel(), "");
  FuncState = kFuncStateUpdate;
  WriteDgnContextMapping();
  EXPECT_EQ(ContextMappingHandle, nullptr);
}

// Excel's process already holds a 16-byte mapping of the same name. The write opens that smaller
// object, zeroes it rather than writing past it, and logs one "too small" message.
TEST_F(ContextMappingTest, ASmallerMappingStillHeldIsZeroedNotOverrun) {
  constexpr DWORD kOldSize = 16;
  HANDLE old = nullptr;
  {
    plat::ProcessScope scope(excel_);
    old = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kOldSize, kContextMappingName);
    ASSERT_NE(old, nullptr);
    void* view = MapViewOfFile(old, FILE_MAP_WRITE, 0, 0, 0);
    std::memset(view, 'x', kOldSize);
    UnmapViewOfFile(view);
  }
  plat::cad::ClearTranscript();

  WriteDgnContextMapping();
  EXPECT_NE(ContextMappingHandle, nullptr);
  EXPECT_EQ(ReadInExcel(), std::string(kOldSize, '\0'));
  const auto messages = plat::cad::TranscriptTexts(OutputKind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("too small"), std::string::npos);

  // The old handle was made in Excel's process, so it is closed there.
  plat::ProcessScope scope(excel_);
  CloseHandle(old);
}

// fail switches a forced failure on or off. line is the number the box quotes, and handleKept
// tells whether ContextMappingHandle is set after the failure.
struct MappingFailureCase {
  const char* name;
  void (*fail)(bool);
  int line;
  bool handleKept;
};

class MappingFailureTest : public ContextMappingTest, public ::testing::WithParamInterface<MappingFailureCase> {};

TEST_P(MappingFailureTest, NamesTheLineAndGoesOn) {
  const MappingFailureCase& c = GetParam();
  // The failure is switched on only around the write and off again before the checks.
  c.fail(true);
  plat::cad::ClearTranscript();

  WriteDgnContextMapping();
  c.fail(false);
  EXPECT_EQ(ContextMappingHandle != nullptr, c.handleKept);
  ASSERT_EQ(plat::cad::Transcript().size(), 1u);
  const auto& box = plat::cad::Transcript()[0];
  EXPECT_EQ(box.kind, OutputKind::MessageBox);
  // The box quotes the failing line: creation failing leaves no handle, while the view failing
  // keeps it.
  EXPECT_EQ(box.text, "Failed to create file-mapping object: .\\AcadFunc: " + std::to_string(c.line) + ".");
  EXPECT_EQ(box.number, MSGBOX_ICON_INFORMATION);
}

INSTANTIATE_TEST_SUITE_P(Failures, MappingFailureTest,
                         ::testing::Values(MappingFailureCase{"create", plat::SetFileMappingCreateFails, 1992, false},
                                           MappingFailureCase{"view", plat::SetMapViewFails, 2000, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
