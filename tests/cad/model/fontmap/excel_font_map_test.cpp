/*
 * Tests how ExcelFontMapArray matches entries by font and style name while ignoring case, and
 * which match each lookup picks when several agree. It also checks that AddFont derives the style
 * text from the bold and italic flags, how an entry formats and parses its kind-prefixed display
 * name, and when ApplyFontMap takes a mapping from a source map.
 */
#include "cad/model/fontmap/excel_font_map.h"

#include <gtest/gtest.h>
#include "tests/support/font_map_entries.h"

namespace {

using gridora::testing::MakeFontMapEntry;

// Two entries for Arial Bold (as a map completed twice may hold), one other.
class FontMapLookupTest : public ::testing::Test {
 protected:
  // Entries 0 and 2 both match Arial Bold once case is ignored, so each test shows which of the
  // two a lookup returns.
  void SetUp() override {
    map_.entries = {MakeFontMapEntry("Arial", "Bold", "STANDARD", 1, kFontKindDgn),
                    MakeFontMapEntry("Verdana", "Regular", "Verdana", 40, kFontKindTrueType),
                    MakeFontMapEntry("ARIAL", "bold", "romans", 7, kFontKindShx)};
  }
  ExcelFontMapArray map_;
};

TEST_F(FontMapLookupTest, LookupTakesTheLastMatch) {
  std::string name = "untouched";
  std::int32_t number = 99, kind = 99;
  // Entry 2 supplies all three outputs, so Lookup keeps the last match it meets.
  map_.Lookup("arial", "BOLD", name, number, kind);
  EXPECT_EQ(name, "romans");
  EXPECT_EQ(number, 7);
  EXPECT_EQ(kind, kFontKindShx);
}

// Italic matches no entry, so all three outputs keep their sentinel values.
TEST_F(FontMapLookupTest, LookupLeavesOutputsWithoutAMatch) {
  std::string name = "untouched";
  std::int32_t number = 99, kind = 98;
  map_.Lookup("Arial", "Italic", name, number, kind);
  EXPECT_EQ(name, "untouched");
  EXPECT_EQ(number, 99);
  EXPECT_EQ(kind, 98);
}

// FindFontNumberForFlags with bold set and italic clear looks for the Bold style and, like
// FindFontNumber, returns entry 0's number. No match gives -1.
TEST_F(FontMapLookupTest, FindFontNumberTakesTheFirstMatch) {
  EXPECT_EQ(map_.FindFontNumber("Arial", "Bold"), 1);
  EXPECT_EQ(map_.FindFontNumberForFlags("arial", true, false), 1);
  EXPECT_EQ(map_.FindFontNumber("Arial", "Regular"), -1);
}

TEST_F(FontMapLookupTest, FindScansFromBothEnds) {
  // Index 0 is tested before the last index.
  EXPECT_EQ(map_.Find("Arial", "Bold"), 0);
  EXPECT_EQ(map_.Find("Verdana", "regular"), 1);
  EXPECT_EQ(map_.Find("Tahoma", "Regular"), -1);
  ExcelFontMapArray empty;
  EXPECT_EQ(empty.Find("Arial", "Bold"), -1);
}

// With six entries the order starts 0, 5, 1, 4, so the X at index 4 is found before the X at index
// 2.
TEST(FontMapFindTest, BackEndWinsOverALaterFrontIndex) {
  ExcelFontMapArray map;
  for (const char* font : {"A", "B", "X", "C", "X", "D"})
    map.entries.push_back(MakeFontMapEntry(font, "Regular", "", -1, kFontKindTrueType));
  // Order of tests: 0, 5, 1, 4 -> index 4 is met before index 2.
  EXPECT_EQ(map.Find("X", "Regular"), 4);
}

// Each flag pair gets a fresh map. The second AddFont differs only in case and must not add an
// entry. A new entry is unresolved: number -1, kind TrueType, no target font.
TEST(FontMapAddFontTest, DerivesTheStyleAndAddsEachPairOnce) {
  struct Case {
    bool bold, italic;
    const char* style;
  };
  const Case cases[] = {{true, true, "Bold Italic"},
                        {true, false, "Bold"},
                        {false, true, "Italic"},
                        {false, false, "Regular"}};
  for (const Case& c : cases) {
    ExcelFontMapArray map;
    map.AddFont("Arial", c.bold, c.italic);
    map.AddFont("ARIAL", c.bold, c.italic);
    ASSERT_EQ(map.GetSize(), 1);
    EXPECT_EQ(map[0].style, c.style);
    EXPECT_EQ(map[0].fontNumber, -1);
    EXPECT_EQ(map[0].kind, kFontKindTrueType);
    EXPECT_TRUE(map[0].msFont.empty());
  }
}

// Any kind other than DGN or SHX, such as 0, gets the TrueType prefix. An empty target keeps the
// trailing space.
TEST(FontMapDisplayNameTest, FormatsTheKindPrefix) {
  struct Case {
    int kind;
    const char* msFont;
    const char* display;
  };
  const Case cases[] = {{kFontKindDgn, "STANDARD", "(DGN) STANDARD"},
                        {kFontKindShx, "romans", "(SHX) romans"},
                        {kFontKindTrueType, "Arial", "(TrueType) Arial"},
                        {0, "Odd", "(TrueType) Odd"},
                        {kFontKindTrueType, "", "(TrueType) "}};
  for (const Case& c : cases)
    EXPECT_EQ(MakeFontMapEntry("", "", c.msFont, 1, c.kind).FormatFontDisplayName(), c.display);
}

// The source holds only Tahoma, and the default text has no known prefix, so the Arial entry keeps
// its existing mapping.
TEST(FontMapApplyTest, KeepsAnEntryAlreadyMappedWhenTheSourceHasNothing) {
  ExcelFontMapArray map;
  map.entries = {MakeFontMapEntry("Arial", "Regular", "Arial", 30, kFontKindTrueType)};
  ExcelFontMapArray source;
  source.entries = {MakeFontMapEntry("Tahoma", "Regular", "Tahoma", 31, kFontKindTrueType)};
  map.ApplyFontMap(source, "no known prefix");
  EXPECT_EQ(map[0], MakeFontMapEntry("Arial", "Regular", "Arial", 30, kFontKindTrueType));
}

// Matching ignores case, but the map keeps its own names. A source entry with number -1 is not
// taken, so Tahoma keeps Old and 5.
TEST(FontMapApplyTest, TakesTheSourceMappingWhenItIsResolved) {
  ExcelFontMapArray map;
  map.entries = {MakeFontMapEntry("Arial", "Regular", "", -1, kFontKindTrueType),
                 MakeFontMapEntry("Tahoma", "Bold", "Old", 5, kFontKindDgn)};
  ExcelFontMapArray source;
  source.entries = {MakeFontMapEntry("arial", "regular", "STANDARD", 0, kFontKindDgn),
                    MakeFontMapEntry("Tahoma", "Bold", "Unresolved", -1, kFontKindDgn)};
  map.ApplyFontMap(source, "");
  EXPECT_EQ(map[0], MakeFontMapEntry("Arial", "Regular", "STANDARD", 0, kFontKindDgn));
  EXPECT_EQ(map[1], MakeFontMapEntry("Tahoma", "Bold", "Old", 5, kFontKindDgn));
}

// ParseFontDisplayName changes an entry only for a known prefix. These texts, including one
// without the asterisks of the active-font text, leave every field as it was.
TEST(FontMapParseTest, ADisplayWithoutAKnownPrefixChangesNothing) {
  ExcelFontMap entry = MakeFontMapEntry("Arial", "Regular", "Keep", 3, kFontKindShx);
  for (const char* display : {"", "Arial", "(TT) Arial", "Active Font"}) {
    entry.ParseFontDisplayName(display);
    EXPECT_EQ(entry, MakeFontMapEntry("Arial", "Regular", "Keep", 3, kFontKindShx)) << display;
  }
}

}  // namespace
