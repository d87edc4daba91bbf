/*
 * Tests the font manager over a font table that the fixture installs. The tests cover lookup by
 * number and by case-insensitive name within a type filter, number lookup for a font, and
 * filtered, sorted font lists. They also cover validity and TrueType checks, refusal of bad
 * tables, defaults after a machine reset, capability switches, the active font parameter, and the
 * font names in the model SVG. The fixture sets the table on a fresh machine and records the
 * active model's file, which every FontManager lookup takes; a null file finds nothing.
 * SetFontTable replaces the table for all later lookups.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cad/capabilities.h"
#include "platform/cad/design_file.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/cad/model_svg.h"
#include "platform/cad/text.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "tests/support/machine_fixture.h"

namespace {

using plat::cad::FontEntry;

class CadFontsTest : public gridora::testing::MachineTest {
 protected:
  // The base set-up runs first so the table is installed on a fresh machine.
  void SetUp() override {
    MachineTest::SetUp();
    // A small table whose number order differs from name order, with an
    // unloadable font.
    ASSERT_TRUE(plat::cad::SetFontTable({
        {7, "WORKING", FONTTYPE_RSC},
        {3, "standard", FONTTYPE_RSC},
        {40, "Times New Roman", FONTTYPE_TRUETYPE},
        {41, "arial", FONTTYPE_TRUETYPE},
        {42, "Broken", FONTTYPE_TRUETYPE, false},
        {90, "romans", FONTTYPE_SHX},
    }));
    // Every FontManager lookup below is keyed by this file of the active model.
    file_ = FontManager::GetMSDgnFileP(mdlModelRef_getActive());
  }

  // Collects entry names in list order as UTF-8, so they compare directly with string literals.
  std::vector<std::string> Names(FontList* list) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list->GetCount(); ++i)
      names.push_back(plat::Utf16ToUtf8(list->GetEntry(i)->GetName()));
    return names;
  }

  struct NameCase {
    const char16_t* name;
    int filter;
    int expected;  // font number, -1 for none
  };
  // Looks each name up under its filter and compares the number found, or -1 when none matches,
  // naming the case if it fails.
  static void ExpectFoundByName(const FontNumMap& map, std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
      const Font* font = map.FindFontByName(c.name, c.filter);
      EXPECT_EQ(font ? static_cast<int>(font->GetNumber()) : -1, c.expected) << plat::Utf16ToUtf8(c.name);
    }
  }

  const void* file_ = nullptr;
};

TEST_F(CadFontsTest, LooksUpByNumber) {
  const Font* font = FontManager::GetFontByNumber(41, file_);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(plat::Utf16ToUtf8(font->GetName()), "arial");
  EXPECT_EQ(font->GetType(), FONTTYPE_TRUETYPE);
  // Number 8 is not in the table, and with a null file even 41 is not found.
  EXPECT_EQ(FontManager::GetFontByNumber(8, file_), nullptr);
  EXPECT_EQ(FontManager::GetFontByNumber(41, nullptr), nullptr);
}

TEST_F(CadFontsTest, FindsByNameIgnoringCaseWithinFilter) {
  const FontNumMap* map = FontManager::GetFontMap(file_);
  ASSERT_NE(map, nullptr);
  // Case is ignored ("ARIAL" finds 41), a filter that excludes TrueType hides arial, and a
  // trailing blank is not trimmed, so "Arial " finds nothing.
  ExpectFoundByName(*map, {
                              {u"ARIAL", FONTFILTER_ALL, 41},
                              {u"times new roman", FONTFILTER_TRUETYPE, 40},
                              {u"Arial", FONTFILTER_RSC | FONTFILTER_SHX, -1},
                              {u"ROMANS", FONTFILTER_SHX, 90},
                              {u"Standard", FONTFILTER_RSC, 3},
                              {u"Arial ", FONTFILTER_ALL, -1},
                          });
  EXPECT_EQ(FontManager::GetFontMap(nullptr), nullptr);
  EXPECT_EQ(FontManager::GetMSDgnFileP(nullptr), nullptr);
}

// One name in two kinds: the filter picks, else the lower number; the names
// looked up follow a table set later.
TEST_F(CadFontsTest, FindsByNameInNumberOrderInTheCurrentTable) {
  ASSERT_TRUE(plat::cad::SetFontTable({
      {90, "romans", FONTTYPE_SHX},
      {5, "Romans", FONTTYPE_RSC},
      {6, "Fancy", FONTTYPE_RSC},
  }));
  const FontNumMap* map = FontManager::GetFontMap(file_);
  // The empty name finds nothing, and neither does arial, which was only in the fixture's table.
  ExpectFoundByName(*map, {
                              {u"ROMANS", FONTFILTER_ALL, 5},
                              {u"romans", FONTFILTER_SHX, 90},
                              {u"fancy", FONTFILTER_ALL, 6},
                              {u"arial", FONTFILTER_ALL, -1},
                              {u"", FONTFILTER_ALL, -1},
                          });
}

TEST_F(CadFontsTest, GetFontNumberFailsForAFontNotInTheTable) {
  const FontNumMap* map = FontManager::GetFontMap(file_);
  // The output must stay as set after a failed call, so GetFontNumber writes it only on success.
  UInt32 number = 0xdeadbeef;
  ASSERT_EQ(map->GetFontNumber(number, *FontManager::GetFontByNumber(90, file_), true), SUCCESS);
  EXPECT_EQ(number, 90u);
  // This font is built outside the table, so the map has no entry for it.
  const Font stranger(5, u"Stranger", FONTTYPE_RSC, true);
  number = 0xdeadbeef;
  EXPECT_EQ(map->GetFontNumber(number, stranger, true), ERROR);
  EXPECT_EQ(number, 0xdeadbeefu);
}

TEST_F(CadFontsTest, KnownFontListFiltersAndSorts) {
  struct Case {
    int filter;
    int order;  // -1: unsorted (number order)
    std::vector<std::string> expected;
  } cases[] = {
      {FONTFILTER_ALL, -1, {"standard", "WORKING", "Times New Roman", "arial", "Broken", "romans"}},
      {FONTFILTER_ALL, FONTLIST_SORT_BY_NAME,
       {"arial", "Broken", "romans", "standard", "Times New Roman", "WORKING"}},
      {FONTFILTER_ALL, FONTLIST_SORT_BY_TYPE,
       {"standard", "WORKING", "arial", "Broken", "Times New Roman", "romans"}},
      {FONTFILTER_TRUETYPE, FONTLIST_SORT_BY_NAME, {"arial", "Broken", "Times New Roman"}},
      {FONTFILTER_RSC | FONTFILTER_SHX, -1, {"standard", "WORKING", "romans"}},
      {0, -1, {}},
  };
  for (const auto& c : cases) {
    FontList* list = FontManager::CreateKnownFontList(nullptr, c.filter);
    if (c.order >= 0) list->Sort(c.order);
    EXPECT_EQ(Names(list), c.expected) << "filter " << c.filter << " order " << c.order;
    // The index equal to the count is past the end and gives null rather than an entry.
    EXPECT_EQ(list->GetEntry(list->GetCount()), nullptr);
    // Each list is given back with Release.
    list->Release();
  }
}

TEST_F(CadFontsTest, ReportsValidityAndTrueType) {
  // Font 42 was entered with the validity flag off.
  EXPECT_FALSE(FontManager::GetFontByNumber(42, file_)->IsValid());
  EXPECT_TRUE(FontManager::GetFontByNumber(41, file_)->IsValid());
  // Only font 40, a TrueType font, counts; RSC 3 and SHX 90 do not.
  EXPECT_TRUE(mdlFontMgr_isTrueTypeFont(40));
  EXPECT_FALSE(mdlFontMgr_isTrueTypeFont(3));
  EXPECT_FALSE(mdlFontMgr_isTrueTypeFont(90));
  EXPECT_FALSE(mdlFontMgr_isTrueTypeFont(1000));  // unknown number
}

TEST_F(CadFontsTest, RejectsABadTableAndKeepsTheOldOne) {
  // The tables have a number used twice, an empty name, and a type of 4; each is refused as a
  // whole.
  const std::vector<std::vector<FontEntry>> bad = {
      {{1, "A", FONTTYPE_RSC}, {1, "B", FONTTYPE_SHX}},  // same number twice
      {{1, "", FONTTYPE_RSC}},
      {{1, "A", 4}},
  };
  for (const auto& table : bad) EXPECT_FALSE(plat::cad::SetFontTable(table));
  // After the refusals, the fixture's six-entry table is still the current one.
  EXPECT_EQ(plat::cad::FontTable().size(), 6u);
}

// Not a fixture test: it spoils the table, the active font and a capability on purpose, then
// checks that ResetMachine with default options restores all three.
TEST(CadFontsDefaults, AResetMachineHasTheDefaultSetAndActiveFont) {
  plat::cad::SetFontTable({{9, "Only", FONTTYPE_RSC}});
  plat::cad::SetActiveFontNumber(9);
  plat::cad::SetCapabilityEnabled(CAPABILITY_TRUETYPE_FONTS, false);
  plat::ResetMachine({});
  EXPECT_EQ(plat::cad::ActiveFontNumber(), 0u);
  EXPECT_TRUE(mdlCapability_isEnabled(CAPABILITY_TRUETYPE_FONTS));
  const void* file = FontManager::GetMSDgnFileP(mdlModelRef_getActive());
  const Font* standard = FontManager::GetFontByNumber(0, file);
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(plat::Utf16ToUtf8(standard->GetName()), "STANDARD");
  // Counts the default table's fonts by type value; there are at least two of each of the three
  // kinds.
  int kinds[4] = {};
  for (const auto& font : plat::cad::FontTable()) ++kinds[font.type];
  EXPECT_GE(kinds[FONTTYPE_RSC], 2);
  EXPECT_GE(kinds[FONTTYPE_TRUETYPE], 2);
  EXPECT_GE(kinds[FONTTYPE_SHX], 2);
  EXPECT_TRUE(FontManager::GetFontMap(file)->FindFontByName(u"arial", FONTFILTER_TRUETYPE));
}

TEST_F(CadFontsTest, CapabilitiesSwitchOffIndividually) {
  // Switching SHX fonts off leaves TrueType on, and switching SHX back on restores it.
  plat::cad::SetCapabilityEnabled(CAPABILITY_SHX_FONTS, false);
  EXPECT_FALSE(mdlCapability_isEnabled(CAPABILITY_SHX_FONTS));
  EXPECT_TRUE(mdlCapability_isEnabled(CAPABILITY_TRUETYPE_FONTS));
  plat::cad::SetCapabilityEnabled(CAPABILITY_SHX_FONTS, true);
  EXPECT_TRUE(mdlCapability_isEnabled(CAPABILITY_SHX_FONTS));
}

TEST_F(CadFontsTest, ActiveFontIsTheModelsActiveParameter) {
  // The active font number and ACTIVEPARAM_FONT are one value, written and read from either side.
  plat::cad::SetActiveFontNumber(40);
  UInt32 active = 0;
  ASSERT_EQ(mdlParams_getActive(&active, ACTIVEPARAM_FONT), SUCCESS);
  EXPECT_EQ(active, 40u);
  const UInt32 other = 90;
  ASSERT_EQ(mdlParams_setActive(&other, ACTIVEPARAM_FONT), SUCCESS);
  EXPECT_EQ(plat::cad::ActiveFontNumber(), 90u);
}

TEST_F(CadFontsTest, TextsInTheModelPictureNameTheirFont) {
  // Whatever an earlier user of the machine made the picture call its fonts,
  // a fresh machine names them by its font table (the default one: 101 is
  // Times New Roman).
  plat::cad::SetSvgFontNameProvider(nullptr);
  const plat::MachineOptions options = plat::CurrentMachine();
  // Resetting with the current options gives a fresh machine with the default font table.
  plat::ResetMachine(options);
  // Number 101 is in the default table and 777 is not, so 777 is named by its number with a
  // sans-serif fallback.
  for (UInt32 number : {101u, 777u}) {
    MSElement text;
    TextSizeParam size;
    size.size = {2, 3};
    TextParamWide params;
    params.font = static_cast<Int32>(number);
    const DPoint3d origin{0, 0, 0};
    ASSERT_EQ(mdlText_createWide(&text, nullptr, u"Hi", &origin, nullptr, &size, &params, nullptr),
              SUCCESS);
    // Added texts go into the model that RenderModelSvg draws.
    ASSERT_NE(mdlElement_add(&text), 0u);
  }
  const std::string svg = plat::cad::RenderModelSvg();
  EXPECT_NE(svg.find("font-family=\"'Times New Roman', 'Liberation Serif', serif\""), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"'font 777', sans-serif\""), std::string::npos);
}

}  // namespace
