/*
 * Tests the font map against a simulated machine's font tables and registry. It covers parsing
 * display names into font numbers, round trips through the FontMap registry section, which stored
 * values LoadFromRegistry drops, and ApplyFontMap filling unresolved entries from a default
 * display text. It also covers reading the active font and listing the known fonts that the
 * TrueType and SHX capabilities allow.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "cad/model/util/uti_func.h"
#include "platform/cad/capabilities.h"
#include "platform/cad/fonts.h"
#include "platform/cad/levels.h"
#include "platform/core/textconv.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/font_map_entries.h"

namespace {

using gridora::testing::MakeFontMapEntry;

// Fails the calling test at once if the active-font parameter cannot be set.
void SetActiveFont(UInt32 number) { ASSERT_EQ(mdlParams_setActive(&number, ACTIVEPARAM_FONT), SUCCESS); }

// A fresh machine with its default fonts (STANDARD 0, Arial 100, romans 201,
// ...) and the registry root set as the font map dialogs set it.
class FontMapMachineTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetOptionsRegistryRoot();
    // Active font 3 differs from the numbers the entries start with, so a change taken from it is
    // visible.
    SetActiveFont(3);
  }
};

struct ParseCase {
  const char* display;
  const char* msFont;
  int number;
  int kind;
};

// The prefix is matched while ignoring case, and the number comes from the machine's fonts by
// name. An unknown name still sets the text and kind but gives -1. Text with no known prefix
// leaves the entry unchanged.
TEST_F(FontMapMachineTest, ParsesDisplayNames) {
  const ParseCase cases[] = {
      {"(DGN) STANDARD", "STANDARD", 0, kFontKindDgn},
      {"(dgn) working", "working", 1, kFontKindDgn},
      {"(TrueType) Arial", "Arial", 100, kFontKindTrueType},
      {"(SHX) romans", "romans", 201, kFontKindShx},
      {"(DGN) NoSuchFont", "NoSuchFont", -1, kFontKindDgn},
      {"(TrueType) ", "", -1, kFontKindTrueType},
      // Only the number changes for the active font.
      {"*Active Font*", "Keep", 3, kFontKindShx},
      {"Arial", "Keep", 9, kFontKindShx},
      {"", "Keep", 9, kFontKindShx},
  };
  for (const ParseCase& c : cases) {
    ExcelFontMap entry = MakeFontMapEntry("Arial", "Bold", "Keep", 9, kFontKindShx);
    entry.ParseFontDisplayName(c.display);
    EXPECT_EQ(entry, MakeFontMapEntry("Arial", "Bold", c.msFont, c.number, c.kind)) << c.display;
  }
}

TEST_F(FontMapMachineTest, RegistryRoundTripKeepsResolvedEntries) {
  ExcelFontMapArray map;
  map.entries = {MakeFontMapEntry("Arial", "Bold", "STANDARD", 0, kFontKindDgn),
                 MakeFontMapEntry("Times New Roman", "Bold Italic", "romans", 201, kFontKindShx),
                 MakeFontMapEntry("Calibri", "Regular", "Tahoma", 104, kFontKindTrueType)};
  // Each entry is stored under the value name font*style, with its display text as the data.
  map.SaveToRegistry();
  EXPECT_EQ(CRegistry::GetString(kFontMapSection, "Arial*Bold", ""), "(DGN) STANDARD");
  ExcelFontMapArray loaded;
  loaded.LoadFromRegistry();
  ASSERT_EQ(loaded.GetSize(), 3);
  for (const ExcelFontMap& entry : map.entries) {
    // Load order is not checked, so each saved entry is matched back through Find.
    const int index = loaded.Find(entry.excelFont, entry.style);
    ASSERT_GE(index, 0) << entry.excelFont;
    EXPECT_EQ(loaded[index], entry);
  }
}

// A value name must hold a font, an asterisk and a style, with both parts non-empty. The data must
// be text naming a known font. Every other value is skipped.
TEST_F(FontMapMachineTest, LoadFromRegistryDropsWhatCannotBeUsed) {
  CRegistry::SetString(kFontMapSection, "NoStyle", "(DGN) STANDARD");      // no asterisk
  CRegistry::SetString(kFontMapSection, "*Bold", "(DGN) STANDARD");        // no font
  CRegistry::SetString(kFontMapSection, "Arial*", "(DGN) STANDARD");       // no style
  CRegistry::SetString(kFontMapSection, "Arial*Italic", "(DGN) Missing");  // unknown font
  CRegistry::SetString(kFontMapSection, "Arial*Regular", "*Active Font*");  // no name
  CRegistry::SetInt(kFontMapSection, "Tahoma*Bold", 5);                     // not text
  CRegistry::SetString(kFontMapSection, "Verdana*Bold", "(TrueType) Verdana");
  ExcelFontMapArray loaded;
  loaded.entries = {MakeFontMapEntry("Old", "Regular", "STANDARD", 0, kFontKindDgn)};
  loaded.LoadFromRegistry();
  // The Old entry is gone as well, so the load replaces the map's entries rather than merging with
  // them.
  ASSERT_EQ(loaded.GetSize(), 1);
  // Verdana resolves to number 105 on this machine.
  EXPECT_EQ(loaded[0], MakeFontMapEntry("Verdana", "Bold", "Verdana", 105, kFontKindTrueType));
}

// Any empty text makes the save fail. The enumeration then shows that nothing reached the FontMap
// key.
TEST_F(FontMapMachineTest, SaveEntryToRegistryNeedsAllThreeTexts) {
  EXPECT_FALSE(SaveEntryToRegistry("", "Bold", "(DGN) STANDARD"));
  EXPECT_FALSE(SaveEntryToRegistry("Arial", "", "(DGN) STANDARD"));
  EXPECT_FALSE(SaveEntryToRegistry("Arial", "Bold", ""));
  std::vector<std::string> names, data;
  CRegistry::EnumValues(HKEY_CURRENT_USER, "Software\\Velmora\\VelmoraQNV8i\\Gridora\\FontMap",
                        FALSE, names, data);
  EXPECT_TRUE(names.empty());
}

TEST_F(FontMapMachineTest, ApplyFontMapCompletesUnresolvedEntriesFromTheDefault) {
  ExcelFontMapArray map;
  map.entries = {MakeFontMapEntry("Arial", "Regular", "", -1, kFontKindTrueType),
                 MakeFontMapEntry("Tahoma", "Bold", "Missing", -1, kFontKindDgn)};
  ExcelFontMapArray source;
  source.entries = {MakeFontMapEntry("Tahoma", "Bold", "Missing", -1, kFontKindDgn)};
  // Neither entry finds a resolved mapping in the source, so both take the default simplex, which
  // the machine numbers 202. The Tahoma entry loses its DGN kind.
  map.ApplyFontMap(source, "(SHX) simplex");
  EXPECT_EQ(map[0], MakeFontMapEntry("Arial", "Regular", "simplex", 202, kFontKindShx));
  EXPECT_EQ(map[1], MakeFontMapEntry("Tahoma", "Bold", "simplex", 202, kFontKindShx));
}

TEST_F(FontMapMachineTest, ActiveFontFillsTheEntry) {
  ExcelFontMap entry;
  SetActiveFont(201);
  // GetActiveFont returns 1 and copies the active font's number, name and kind into the entry.
  EXPECT_EQ(CUtiFunc::GetActiveFont(entry), 1);
  EXPECT_EQ(entry.fontNumber, 201);
  EXPECT_EQ(entry.msFont, "romans");
  EXPECT_EQ(entry.kind, kFontKindShx);
}

TEST_F(FontMapMachineTest, KnownFontsFollowTheCapabilities) {
  struct Case {
    bool trueType, shx;
    std::vector<int> kinds;  // kinds present in the list
  };
  // Kind 1 appears in every case. Kind 2 appears only with TrueType fonts enabled, and kind 3 only
  // with SHX fonts enabled.
  const Case cases[] = {{true, true, {1, 2, 3}}, {false, true, {1, 3}}, {true, false, {1, 2}}};
  for (const Case& c : cases) {
    plat::cad::SetCapabilityEnabled(CAPABILITY_TRUETYPE_FONTS, c.trueType);
    plat::cad::SetCapabilityEnabled(CAPABILITY_SHX_FONTS, c.shx);
    std::vector<ExcelFontMap> fonts;
    CUtiFunc::ListKnownFonts(fonts);
    std::vector<int> kinds;
    for (const ExcelFontMap& font : fonts) {
      // Listed fonts carry only a target name and kind, with no spreadsheet font name and number
      // -1.
      EXPECT_TRUE(font.excelFont.empty());
      EXPECT_EQ(font.fontNumber, -1);
      if (std::find(kinds.begin(), kinds.end(), font.kind) == kinds.end())
        kinds.push_back(font.kind);
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, c.kinds);
    // Sorted by name, ignoring case.
    for (std::size_t i = 1; i < fonts.size(); ++i)
      EXPECT_LE(plat::ToLowerAscii(fonts[i - 1].msFont), plat::ToLowerAscii(fonts[i].msFont));
  }
}

}  // namespace
