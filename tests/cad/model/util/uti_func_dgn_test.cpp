// CUtiFunc's use of the active design file: levels, fonts, byte blocks in
// string linkages, distance texts and the nearest colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/model/util/base64.h"
#include "cad/model/util/nearest_color.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/colors.h"
#include "platform/cad/design_file.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/cad/linkages.h"
#include "platform/cad/transcript.h"
#include "platform/cad/units.h"
#include "platform/core/textconv.h"
#include "tests/support/machine_fixture.h"

namespace {

class UtiFuncDgnTest : public gridora::testing::MachineTest {
 protected:
  static DgnModelRefP Active() { return mdlModelRef_getActive(); }
  // Returns the stored name of a level in the active model, or "?" when the host lookup fails, so
  // a failed lookup shows up as a mismatch instead of an empty string.
  static std::u16string LevelName(LevelID id) {
    MSWChar name[256] = {};
    if (mdlLevel_getName(name, 256, Active(), id) != SUCCESS) return u"?";
    return name;
  }
  // Sets the active model's working units from two standard unit numbers. The tests rely on the
  // sub-units per master unit that follow from the pair: metres and millimetres give 1000, feet
  // and inches give 12.
  static void UseUnits(int masterStandard, int subStandard) {
    UnitDefinition master, sub;
    ASSERT_EQ(mdlUnits_getStandard(&master, masterStandard), SUCCESS);
    ASSERT_EQ(mdlUnits_getStandard(&sub, subStandard), SUCCESS);
    ASSERT_EQ(mdlModelRef_setWorkingUnits(Active(), &master, &sub, 10000), SUCCESS);
  }
};

// The lookup goes to a model level by name (ignoring case), then to a library level, and only then
// creates a new level; each of these paths returns 1 and writes the id.
TEST_F(UtiFuncDgnTest, LevelFoundInModelThenLibraryElseCreated) {
  // This level exists only in the library, so the second lookup can succeed only through the
  // library step.
  const LevelID library = plat::cad::AddLibraryLevel(u"Borders");
  ASSERT_NE(library, LEVEL_NULL_ID);

  LevelID id = 0;
  EXPECT_EQ(CUtiFunc::GetOrCreateLevel(id, "default"), 1);  // names ignore case
  EXPECT_EQ(id, LEVEL_DEFAULT_LEVEL_ID);
  EXPECT_EQ(CUtiFunc::GetOrCreateLevel(id, "Borders"), 1);
  EXPECT_EQ(id, library);
  // No level of this name exists yet, so this call creates one under the exact spelling given.
  EXPECT_EQ(CUtiFunc::GetOrCreateLevel(id, "Table Text"), 1);
  const LevelID created = id;
  EXPECT_NE(created, LEVEL_DEFAULT_LEVEL_ID);
  EXPECT_EQ(LevelName(created), u"Table Text");
  EXPECT_EQ(CUtiFunc::GetOrCreateLevel(id, "TABLE TEXT"), 1);
  EXPECT_EQ(id, created);  // found, not made twice
}

// When the host refuses to create the level, the id becomes whatever level is active, and the call
// still reports 1.
TEST_F(UtiFuncDgnTest, LevelThatCannotBeMadeGivesTheActiveLevel) {
  LevelID made = 0;
  // A separate level is created and made active so the fallback can be told apart from the default
  // level.
  ASSERT_EQ(CUtiFunc::GetOrCreateLevel(made, "Active"), 1);
  ASSERT_EQ(mdlParams_setActive(&made, ACTIVEPARAM_LEVEL), SUCCESS);
  // 12345 is only a marker that must be overwritten.
  LevelID id = 12345;
  EXPECT_EQ(CUtiFunc::GetOrCreateLevel(id, ""), 1);  // an empty name is refused by the host
  EXPECT_EQ(id, made);
}

TEST_F(UtiFuncDgnTest, FontNumbersByNameAndKind) {
  // Three kinds of font appear in the table; entry 41 carries an extra false flag and is not
  // looked up by these checks.
  ASSERT_TRUE(plat::cad::SetFontTable({{0, "STANDARD", FONTTYPE_RSC},
                                       {3, "ENGINEERING", FONTTYPE_RSC},
                                       {40, "Arial", FONTTYPE_TRUETYPE},
                                       {41, "Broken", FONTTYPE_TRUETYPE, false},
                                       {60, "romans", FONTTYPE_SHX}}));
  EXPECT_EQ(CUtiFunc::GetFontNumber("arial", FONTTYPE_TRUETYPE), 40);
  EXPECT_EQ(CUtiFunc::GetFontNumber("Arial", FONTTYPE_SHX), 40);  // a name match takes any kind
  EXPECT_EQ(CUtiFunc::GetFontNumber("ROMANS", FONTTYPE_SHX), 60);
  EXPECT_EQ(CUtiFunc::GetFontNumber("Nowhere", FONTTYPE_TRUETYPE), -1);

  // The sentinels show whether the outputs are written: a known number changes both, while an
  // unknown number or -1 leaves both as they were.
  std::string name = "keep";
  int kind = 99;
  EXPECT_EQ(CUtiFunc::GetFontNameAndType(3, name, kind), 1);
  EXPECT_EQ(name, "ENGINEERING");
  EXPECT_EQ(kind, FONTTYPE_RSC);
  name = "keep";
  kind = 99;
  EXPECT_EQ(CUtiFunc::GetFontNameAndType(7, name, kind), 0);  // unknown, even with a name given
  EXPECT_EQ(name, "keep");
  EXPECT_EQ(kind, 99);
  EXPECT_EQ(CUtiFunc::GetFontNameAndType(-1, name, kind), 0);
}

TEST_F(UtiFuncDgnTest, DataLinkageRoundTrip) {
  MSElement element;
  element.type = LINE_ELM;
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 250, 251, 252, 253, 'x'};
  // Two string linkages go onto the element. Under the first id (21) goes the length of the Base64
  // text as decimal text, and under the second id (20) goes the Base64 text itself.
  ASSERT_EQ(CUtiFunc::AppendDataLinkage(&element, bytes.data(), bytes.size(), 21, 20), 1);

  MSWChar text[64] = {};
  // The 8 bytes round up to three 3-byte groups, each encoded as 4 characters: 3 x 4 = 12.
  ASSERT_EQ(mdlLinkage_extractNamedStringLinkageByIndex(text, 63, &element, 21, 0), SUCCESS);
  EXPECT_EQ(std::u16string(text), u"12");  // the number of Base64 characters
  ASSERT_EQ(mdlLinkage_extractNamedStringLinkageByIndex(text, 63, &element, 20, 0), SUCCESS);
  EXPECT_EQ(std::u16string(text), CBase64::encodeWide(bytes.data(), bytes.size()));

  std::vector<std::uint8_t> back;
  // Reads the count, decodes that many characters of the text linkage and gives back the original
  // bytes.
  EXPECT_EQ(CUtiFunc::ReadDataLinkage(&element, back, 21, 20), 1);
  EXPECT_EQ(back, bytes);
  // A null element is refused with 0.
  EXPECT_EQ(CUtiFunc::AppendDataLinkage(nullptr, bytes.data(), bytes.size(), 21, 20), 0);
}

TEST_F(UtiFuncDgnTest, ReadDataLinkageFailures) {
  const std::string payload(10000, 'q');  // longer than the first read
  // 10000 bytes make 3334 groups of 4 characters, which is 13336, the count the exact case writes
  // as text.
  const std::u16string encoded = CBase64::encodeWide(
      reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
  struct Case {
    const char* name;
    std::u16string count;
    bool withText;
    std::u16string text;
    int result;
    std::size_t bytes;
    bool box;
  };
  // Each case has the count linkage, the text linkage, both or neither. Besides the return code,
  // the case fixes the size of the output and whether one message box was shown. Only "bad text"
  // expects a box: "Zm9" is three characters, not a whole Base64 group.
  const Case cases[] = {
      {"no count", u"", false, u"Zm9v", 0, 0, false},
      {"zero count", u"0", true, u"Zm9v", 0, 0, false},
      {"negative count", u"-4", true, u"Zm9v", 0, 0, false},
      {"no text", u"4", false, u"", 0, 0, false},
      {"bad text", u"4", true, u"Zm9", 0, 0, true},
      // A count beyond the text is held to the text's real length.
      {"huge count", u"2147483647", true, u"Zm9v", 1, 3, false},
      {"huge count, long text", u"2147483647", true, encoded, 1, payload.size(), false},
      {"exact long text", plat::Utf8ToUtf16(std::to_string(encoded.size())), true, encoded, 1,
       payload.size(), false},
      // A count short of the text decodes only that much of it.
      {"short count", u"4", true, u"Zm9vYmFy", 1, 3, false},
  };
  for (const auto& c : cases) {
    // The transcript is cleared for each case, so the message-box count belongs to this case
    // alone.
    plat::cad::ClearTranscript();
    MSElement element;
    element.type = LINE_ELM;
    if (!c.count.empty()) mdlLinkage_appendStringLinkage(&element, 21, c.count.c_str());
    if (c.withText) mdlLinkage_appendStringLinkage(&element, 20, c.text.c_str());
    // The output is seeded with two bytes, and every failing case expects size 0, so the output is
    // emptied even when nothing is read.
    std::vector<std::uint8_t> data = {9, 9};
    EXPECT_EQ(CUtiFunc::ReadDataLinkage(&element, data, 21, 20), c.result) << c.name;
    EXPECT_EQ(data.size(), c.bytes) << c.name;
    EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox).size(), c.box ? 1u : 0u)
        << c.name;
  }
}

TEST_F(UtiFuncDgnTest, DistanceTextsInMetricUnits) {
  UseUnits(STANDARDUNIT_METERS, STANDARDUNIT_MILLIMETERS);  // 1000 sub-units per master unit
  const double kFootInMeters = 0.3048;
  struct Case {
    const char* text;
    double expected;
  };
  // Text is master:sub, so "2:500" gives 2 + 500/1000 = 2.5 and ":250" gives 0.25. Feet and inch
  // marks are converted into the master unit, here metres. Blank, empty or unreadable text gives
  // 0.
  const Case cases[] = {
      {"2:500", 2.5},
      {" 2:500 ", 2.5},
      {":250", 0.25},
      {"x:500", 0.5},  // an unreadable part counts 0
      {"1.25", 1.25},
      {"1' 6\"", 1.5 * kFootInMeters},
      {"1'6\"", 1.5 * kFootInMeters},
      {"6\"", 0.5 * kFootInMeters},
      {"2'", 2 * kFootInMeters},
      {"   ", 0.0},
      {"", 0.0},
      {"abc", 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(CUtiFunc::DistanceTextToMasterUnits(c.text), c.expected, 1e-12) << c.text;
}

TEST_F(UtiFuncDgnTest, FeetAndInchesInEnglishUnits) {
  UseUnits(STANDARDUNIT_FEET, STANDARDUNIT_INCHES);
  // The master unit is now the foot, so 1'6" is 1.5 with no conversion, and 6" is 6/12 = 0.5.
  EXPECT_NEAR(CUtiFunc::DistanceTextToMasterUnits("1' 6\""), 1.5, 1e-12);
  EXPECT_NEAR(CUtiFunc::DistanceTextToMasterUnits("6\""), 0.5, 1e-12);
  EXPECT_NEAR(CUtiFunc::DistanceTextToMasterUnits("2:6"), 2.5, 1e-12);  // 12 inches per foot
}

TEST_F(UtiFuncDgnTest, NearestColorReadsTheActiveTable) {
  RGBColorDef table[256];
  // Every entry holds the same magenta except 17 and 30, so the index returned shows which of
  // these was picked.
  for (auto& entry : table) entry = {255, 0, 255};
  table[17] = {200, 10, 10};
  table[30] = {120, 120, 120};
  ASSERT_EQ(mdlColor_setColorTable(table, Active()), SUCCESS);
  // 0x0A0AC8 has red 0xC8 = 200 and green and blue 0x0A = 10, exactly entry 17; 0x7F7F7F is grey
  // 127, closest to entry 30 at 120.
  EXPECT_EQ(NearestColorIndex(0x0A0AC8u), 17);  // red in the low byte
  EXPECT_EQ(NearestColorIndex(0x7F7F7Fu), 30);
  EXPECT_EQ(NearestColorIndex(0xFFFFFFu), 255);
  EXPECT_EQ(NearestColorIndex(0u), 0);
}

// A cache gives what the table gives, reads the table once per scope (a
// change made while it lives is not seen), and the next scope reads it anew.
TEST_F(UtiFuncDgnTest, NearestColorCacheRemembersWithinItsScope) {
  RGBColorDef table[256];
  for (auto& entry : table) entry = {255, 0, 255};
  table[17] = {200, 10, 10};
  ASSERT_EQ(mdlColor_setColorTable(table, Active()), SUCCESS);
  {
    NearestColorCache cache;
    EXPECT_EQ(NearestColorIndex(0x0A0AC8u), 17);
    // Entry 18 now matches the colour exactly and entry 17 does not, but the living cache keeps
    // answering from the table it read.
    table[18] = {200, 10, 10};
    table[17] = {0, 255, 0};
    ASSERT_EQ(mdlColor_setColorTable(table, Active()), SUCCESS);
    EXPECT_EQ(NearestColorIndex(0x0A0AC8u), 17);
    EXPECT_EQ(NearestColorIndex(0xFF000000u | 0x0A0AC8u), 17);  // the high byte plays no part
    EXPECT_EQ(NearestColorIndex(0xFFFFFFu), 255);
  }
  // The cache's scope has ended, so the lookup sees the changed table and finds entry 18.
  EXPECT_EQ(NearestColorIndex(0x0A0AC8u), 18);
  NearestColorCache cache;
  // A fresh cache reads the changed table as well.
  EXPECT_EQ(NearestColorIndex(0x0A0AC8u), 18);
}

}  // namespace
