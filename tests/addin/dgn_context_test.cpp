// The CAD library's level names and colours as the option pages read them
// from the shared text block.
#include "addin/dgn_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/dgn_context_mapping.h"
#include "platform/win/file_mapping.h"
#include "platform/win/handles.h"
#include "tests/support/machine_fixture.h"

namespace {

using DgnContextTest = gridora::testing::MachineTest;

// The keys are held as std::string so each case can build its text with +.
const std::string kLevels = kLevelListKey;
const std::string kColours = kColorTableKey;

std::string Lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Only text after the key and its first separator is kept, and a later line with the same key
// replaces an earlier one. A key not at the start of its line, or an empty text, leaves both lists
// empty.
TEST(ParseDgnContextTest, KeyedLines) {
  const struct {
    const char* name;
    std::string text;
    std::string levels;
    std::string colours;
  } cases[] = {
      {"both", kLevels + "|*Default|Walls|\n" + kColours + "|255|0|\n", "*Default|Walls|", "255|0|"},
      {"key alone", kLevels + "\n", "", ""},
      {"key and separator", kLevels + "|\n", "", ""},
      {"lower-case key", Lower(kLevels) + "|A|\n", "A|", ""},
      {"later line replaces", kLevels + "|A|\n" + kLevels + "|B|\n", "B|", ""},
      {"other lines and empty lines", "\n\nnoise\n" + kColours + "|7|", "", "7|"},
      {"key not at the start", " " + kLevels + "|A|\n", "", ""},
      {"nothing", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DgnContext context = ParseDgnContext(c.text);
    EXPECT_EQ(context.levels, c.levels);
    EXPECT_EQ(context.colours, c.colours);
  }
}

// A block the size of its text, without a zero, is read to the view's end
// and not a byte further (AddressSanitizer watches the view's bytes).
TEST_F(DgnContextTest, ReadsTheBlockToItsZeroOrTheViewsEnd) {
  // The read is made before any block is created.
  EXPECT_EQ(ReadDgnContextMapping().levels, "");  // no block: nothing, no report

  for (const bool withZero : {true, false}) {
    SCOPED_TRACE(withZero ? "zero" : "no zero");
    const std::string text = kColours + "|1|2|\n" + kLevels + "|*Default|Walls|";
    // Eight extra bytes leave zeros after the text; without them the block ends exactly at the
    // text's last byte.
    const DWORD size = static_cast<DWORD>(text.size() + (withZero ? 8 : 0));
    // The block is created under kContextMappingName, the name the reader opens.
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, kContextMappingName);
    ASSERT_NE(mapping, nullptr);
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    std::memcpy(view, text.data(), text.size());
    // The test's view is unmapped before the read, so the reader works only through its own view.
    UnmapViewOfFile(view);
    const DgnContext context = ReadDgnContextMapping();
    EXPECT_EQ(context.levels, "*Default|Walls|");
    EXPECT_EQ(context.colours, "1|2|");
    CloseHandle(mapping);
    EXPECT_EQ(plat::LiveFileMappingCount(), 0);  // the reader closed what it opened
  }
}

TEST(LevelNamesOfListTest, TheActiveMarkIsDropped) {
  // A leading * is dropped, so "*Default" becomes "Default".
  EXPECT_EQ(LevelNamesOfList("*Default|Level 2"), (std::vector<std::string>{"Default", "Level 2"}));
  // Empty fields are skipped, and a * that does not lead stays, as in "A*".
  EXPECT_EQ(LevelNamesOfList("||A*||"), (std::vector<std::string>{"A*"}));
  EXPECT_TRUE(LevelNamesOfList("").empty());
}

TEST(ColoursOfListTest, TwoHundredFiftySixEntriesNamedByIndex) {
  // An empty list still gives 256 entries, with colour 0 and no name.
  const auto none = ColoursOfList("");
  EXPECT_EQ(none[0].colour, 0u);
  EXPECT_EQ(none[255].name, "");

  std::string many;
  for (int n = 0; n < 300; ++n) many += std::to_string(n + 1) + "|";
  // The leading empty fields are skipped, so 1 becomes entry 0. Of the 300 values only the first
  // 256 are kept, and names count from 0.
  const auto full = ColoursOfList("||" + many);
  EXPECT_EQ(full[0].colour, 1u);
  EXPECT_EQ(full[0].name, "0");
  EXPECT_EQ(full[255].colour, 256u);
  EXPECT_EQ(full[255].name, "255");

  // 16777216 is 0x1000000, whose low 24 bits are 0; "abc" also gives 0.
  const auto odd = ColoursOfList("-1|16777216|abc|");
  EXPECT_EQ(odd[0].colour, 0x00FFFFFFu);  // low 24 bits only
  EXPECT_EQ(odd[1].colour, 0u);
  EXPECT_EQ(odd[2].colour, 0u);
  EXPECT_EQ(odd[2].name, "2");
  // Only three values were given, so entry 3 keeps an empty name.
  EXPECT_EQ(odd[3].name, "");
}

}  // namespace
