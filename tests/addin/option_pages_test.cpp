// The five option pages inside the sheet: what they show from the registry,
// what OK writes and where, and how their controls depend on each other.
#include "tests/addin/options_sheet_fixture.h"

#include <vector>

#include "addin/uti_func.h"
#include "platform/dialogs/button.h"

namespace {

using gridora::testing::OptionsSheetTest;
using plat::Call;
using plat::Click;
using plat::Page;
using plat::Pick;
using plat::Type;

using OptionPagesTest = OptionsSheetTest;

// Dereferences the page pointer without a check, so the index must name an existing page; the
// tests use 0 for Border, 1 for Text, 2 for Scale, 3 for Object & Font and 4 for Other.
CWnd& PageOf(COptionsSheet& sheet, int index) { return *sheet.GetPage(index); }

// Each case looks at one tab twice: before its one-level box is clicked, the first label reads the
// per-level text and another level's box shows the stored "Old" and is enabled; after the click,
// the label reads the all-levels text and both other level boxes are empty and disabled.
TEST_F(OptionPagesTest, OneLevelEmptiesAndDisablesTheOtherLevels) {
  const struct {
    const char* tab;
    int page;
    int check;
    int firstLabel;
    int others[2];
    const char* allText;
    const char* firstText;
    const char* otherName;
  } cases[] = {
      {"Border", 0, 251, 261, {249, 250}, "All Borders:", "Thin Border:", "MediumBorderLevel"},
      {"Text", 1, 245, 264, {244, 269}, "Text:", "Regular:", "BoldTextLevel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // The flag is cleared first, so the click turns one-level on; page 0 uses the border flag and
    // page 1 the text flag.
    CRegistry::SetInt(kMainSection, c.page == 0 ? "BorderOnOneLevel" : "TextOnOneLevel", 0);
    CRegistry::SetString(kMainSection, c.otherName, "Old");
    // The steps run in order inside the open sheet, so each Call sees the controls as the steps
    // before it left them.
    RunSheet(kFuncStateCreate, {Page(c.tab), Call([&](CDialog&) {
                                  CWnd& page = PageOf(Sheet(), c.page);
                                  EXPECT_EQ(Text(page, c.firstLabel), c.firstText);
                                  EXPECT_EQ(Text(page, c.others[0]), "Old");
                                  EXPECT_TRUE(page.GetDlgItem(c.others[0])->IsWindowEnabled());
                                }),
                                Click(c.check), Call([&](CDialog&) {
                                  CWnd& page = PageOf(Sheet(), c.page);
                                  EXPECT_EQ(Text(page, c.firstLabel), c.allText);
                                  for (int other : c.others) {
                                    EXPECT_EQ(Text(page, other), "");
                                    EXPECT_FALSE(page.GetDlgItem(other)->IsWindowEnabled());
                                  }
                                }),
                                Click(IDOK)});
    // OK writes the emptied box back, so the stored "Old" becomes an empty string; the "missing"
    // default tells that apart from a value that was never written.
    EXPECT_EQ(CRegistry::GetString(kMainSection, c.otherName, "missing"), "");
  }
}

// The same text goes into the border thin weight (252) and the default text weight (247): a
// negative number or "bylevel" in any letter case stores -1, a number stores itself, and other
// text stores 0; the default 99 shows that OK wrote a value.
TEST_F(OptionPagesTest, WeightsAsTyped) {
  const struct {
    const char* typed;
    int stored;
  } cases[] = {{"-5", -1}, {"bylevel", -1}, {"ByLevel", -1}, {"3", 3}, {"x", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RunSheet(kFuncStateCreate, {Page("Border"), Type(252, c.typed), Page("Text"), Type(247, c.typed), Click(IDOK)});
    EXPECT_EQ(CRegistry::GetInt(kMainSection, "BorderThinWeight", 99), c.stored);
    EXPECT_EQ(CRegistry::GetInt(kMainSection, "DefaultTextWeight", 99), c.stored);
  }
}

// A stored -1 shows colour 0; a template's -1 leaves no selection, written back.
TEST_F(OptionPagesTest, ColourIndexesOfMinusOne) {
  // A stored -1 is shown as selection 0, and OK then writes 0, so the -1 does not survive a plain
  // open and save.
  CRegistry::SetInt(kMainSection, "ThickColorIndex", -1);
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                CWnd& border = PageOf(Sheet(), 0);
                                EXPECT_EQ(border.GetDlgItem(246)->SendMessage(CB_GETCURSEL), 0);
                              }),
                              Click(IDOK)});
  EXPECT_EQ(CRegistry::GetInt(kMainSection, "ThickColorIndex", 99), 0);

  // Options carrying -1 are passed to the Border page's ExchangeTableOptions with an archive over
  // an empty buffer; this time the combo has no selection (CB_ERR), and OK writes -1 back.
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                CTableOptions options;
                                options.ThickColorIndex = -1;
                                std::vector<BYTE> none;
                                CArchive loading{std::span<const BYTE>(none)};
                                Sheet().OptionPage(0)->ExchangeTableOptions(loading, options);
                                EXPECT_EQ(PageOf(Sheet(), 0).GetDlgItem(246)->SendMessage(CB_GETCURSEL), CB_ERR);
                              }),
                              Click(IDOK)});
  EXPECT_EQ(CRegistry::GetInt(kMainSection, "ThickColorIndex", 99), -1);
}

// Each radio button picks how colours are chosen; only 239 on Border and 263 on Text leave their
// colour picker enabled. Cancel closes the sheet between cases.
TEST_F(OptionPagesTest, PickersOnlyWithColoursByWeightOrStyle) {
  const struct {
    const char* tab;
    int page;
    int radio;
    int picker;
    bool enabled;
  } cases[] = {
      {"Border", 0, 1018, 260, false}, {"Border", 0, 1019, 255, false}, {"Border", 0, 239, 246, true},
      {"Text", 1, 258, 256, false},    {"Text", 1, 262, 257, false},    {"Text", 1, 263, 256, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radio);
    RunSheet(kFuncStateCreate, {Page(c.tab), Click(c.radio), Call([&](CDialog&) {
                                  // IsWindowEnabled returns a BOOL, so it is compared with FALSE
                                  // to get a bool.
                                  EXPECT_EQ(PageOf(Sheet(), c.page).GetDlgItem(c.picker)->IsWindowEnabled() != FALSE,
                                            c.enabled);
                                }),
                                Click(IDCANCEL)});
  }
}

// With the global option off, the edit-mode run writes the typed layer and rotation only to the
// current options section, leaving the main section's values as they were.
TEST_F(OptionPagesTest, EditModeWritesTheTablesOwnSection) {
  CRegistry::SetInt(kMainSection, kUseGlobalOption, 0);
  // A stored value ending in "*" is shown as an empty box.
  CRegistry::SetString(kCurrentOptionsSection, "TextLayer", "Current*");  // "*": shown empty
  CRegistry::SetString(kMainSection, "PicturesFolder", "C:\\Pics");
  const std::string mainBefore = CRegistry::GetString(kMainSection, "BorderLayer", "none");
  RunSheet(kFuncStateEdit,
           {Call([&](CDialog&) { EXPECT_EQ(Text(PageOf(Sheet(), 1), 242), ""); }), Page("Border"),
            Type(248, "Walls"), Page("Other"), Type(225, "30"), Click(IDOK)},
           "Current Gridora Options");
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "BorderLayer", ""), "Walls");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "BorderLayer", "none"), mainBefore);
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "RotationDegree", ""), "30");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "RotationDegree", "none"), "none");
  // PicturesFolder in the main section ends up as the special folder plus "Gridora Pictures\\"
  // instead of the stored "C:\\Pics", and nothing is written to the current section.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "PicturesFolder", ""), CUtiFunc::GetSpecialFolder() + "Gridora Pictures\\");
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "PicturesFolder", "none"), "none");
}

// A negative stored scale index selects the second scale, "1:1".
TEST_F(OptionPagesTest, ANegativeStoredScaleIndexSelectsTheSecondScale) {
  // Both -3 and -1 lead to index 1, so any negative value gives the same choice.
  CRegistry::SetInt(kMainSection, "CellScaleIndex", -3);
  CRegistry::SetInt(kMainSection, "FontScaleIndex", -1);
  RunSheet(kFuncStateCreate, {Page("Scale"), Call([&](CDialog&) {
                                CWnd& scale = PageOf(Sheet(), 2);
                                EXPECT_EQ(scale.GetDlgItem(1031)->SendMessage(CB_GETCURSEL), 1);
                                EXPECT_EQ(scale.GetDlgItem(1037)->SendMessage(CB_GETCURSEL), 1);
                              }),
                              Click(IDCANCEL)});
}

// Picking "1:1" selects index 1. Picking "1:100" fills 1032 with 1 and 1033 with 100 and moves the
// selection back to 0, so OK stores index 0 with drawing units 1 and Excel points 100.
TEST_F(OptionPagesTest, ScaleChoices) {
  CRegistry::SetString(kMainSection, "CellDrawingUnits", "1");
  CRegistry::SetString(kMainSection, "CellExcelPoints", "1");
  CRegistry::SetInt(kMainSection, "CellScaleIndex", 0);
  RunSheet(kFuncStateCreate, {Page("Scale"), Pick(1031, "1:1"), Call([&](CDialog&) {
                                EXPECT_EQ(PageOf(Sheet(), 2).GetDlgItem(1031)->SendMessage(CB_GETCURSEL), 1);
                              }),
                              Pick(1031, "1:100"), Call([&](CDialog&) {
                                CWnd& scale = PageOf(Sheet(), 2);
                                EXPECT_EQ(Text(scale, 1032), "1");
                                EXPECT_EQ(Text(scale, 1033), "100");
                                EXPECT_EQ(scale.GetDlgItem(1031)->SendMessage(CB_GETCURSEL), 0);  // "Custom" again
                              }),
                              Click(IDOK)});
  EXPECT_EQ(CRegistry::GetInt(kMainSection, "CellScaleIndex", -1), 0);
  EXPECT_EQ(CRegistry::GetString(kMainSection, "CellExcelPoints", ""), "100");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "CellDrawingUnits", ""), "1");
}

// At first 1029 is disabled. Clicking 1035 and then 1029 disables 1034 and 243. Clicking 1030 and
// then 1034 disables 1029 again while the cell scale combo 1031 stays enabled.
TEST_F(OptionPagesTest, TheTwoAutofitChoicesExcludeEachOther) {
  // Font heights autofit by default, so the cells' autofit waits for another font choice.
  RunSheet(kFuncStateCreate, {Page("Scale"), Call([&](CDialog&) {
                                EXPECT_FALSE(PageOf(Sheet(), 2).GetDlgItem(1029)->IsWindowEnabled());
                              }),
                              Click(1035), Click(1029), Call([&](CDialog&) {
                                CWnd& scale = PageOf(Sheet(), 2);
                                EXPECT_FALSE(scale.GetDlgItem(1034)->IsWindowEnabled());
                                EXPECT_FALSE(scale.GetDlgItem(243)->IsWindowEnabled());
                              }),
                              Click(1030), Click(1034), Call([&](CDialog&) {
                                CWnd& scale = PageOf(Sheet(), 2);
                                EXPECT_FALSE(scale.GetDlgItem(1029)->IsWindowEnabled());
                                EXPECT_TRUE(scale.GetDlgItem(1031)->IsWindowEnabled());
                              }),
                              Click(IDCANCEL)});
}

// The boxes show the stored bits, every kind when nothing is stored; OK
// writes the boxes' bits.
TEST_F(OptionPagesTest, ImportFlags) {
  // These are the seven import boxes; with no ImportObj value stored, all of them start checked.
  const std::vector<int> all{1007, 1008, 201, 1009, 221, 223, 224};
  RunSheet(kFuncStateCreate, {Page("Object & Font"), Call([&](CDialog&) {
                                CWnd& object = PageOf(Sheet(), 3);
                                for (int id : all) EXPECT_EQ(object.IsDlgButtonChecked(id), BST_CHECKED) << id;
                              }),
                              Click(IDCANCEL)});
  // A stored 6 checks only 1008 and 201. Unticking 201 and ticking 1007 and 224 gives 67 = 2 + 1 +
  // 64, so 1008 is bit 2, 201 is bit 4, and 1007 and 224 hold bits 1 and 64.
  CRegistry::SetInt(kMainSection, "ImportObj", 6);
  RunSheet(kFuncStateCreate, {Page("Object & Font"), Call([&](CDialog&) {
                                CWnd& object = PageOf(Sheet(), 3);
                                for (int id : {1008, 201}) EXPECT_EQ(object.IsDlgButtonChecked(id), BST_CHECKED) << id;
                                for (int id : {1007, 1009, 221, 223, 224})
                                  EXPECT_EQ(object.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
                              }),
                              Click(201), Click(1007), Click(224), Click(IDOK)});
  EXPECT_EQ(CRegistry::GetInt(kMainSection, "ImportObj", -1), 67);
}

// The shift character is written trimmed, and not at all when nothing is
// left, so that the earlier value stays.
TEST_F(OptionPagesTest, ShiftCharacterAndTheAutomaticBoxSection) {
  // "^" is written unchanged, " ^ " is trimmed to "^", and "  " trims to nothing, so it is not
  // written and the stored "  " stays.
  const struct {
    const char* stored;
    const char* written;
  } cases[] = {{"^", "^"}, {" ^ ", "^"}, {"  ", "  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.stored << "'");
    CRegistry::SetString(kMainSection, "ShiftChar", c.stored);
    // Automatic loading is on, but no template file is named, so the rotation goes to the main
    // section and the automatic options section gets nothing.
    CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, 1);  // but no template named
    RunSheet(kFuncStateCreate, {Page("Other"), Type(225, "15"), Click(IDOK)});
    EXPECT_EQ(CRegistry::GetString(kMainSection, "ShiftChar", ""), c.written);
    EXPECT_EQ(CRegistry::GetString(kMainSection, "RotationDegree", ""), "15");
    EXPECT_EQ(CRegistry::GetString(kAutoOptionsSection, "RotationDegree", "none"), "none");
  }
}

// Clearing box 272 reloads every page (no level listed twice) and resets the
// title; ticking it in edit mode loads nothing and shows the template's path.
TEST_F(OptionPagesTest, TheAutomaticTemplateBox) {
  // The level list has "Default" and "Walls", and BorderLayer already stores "Walls", so a reload
  // that added the stored level again would list it twice.
  WriteContext("*Default|Walls|");
  CRegistry::SetString(kMainSection, kGridoraOptFile, "C:\\missing.opt");
  CRegistry::SetString(kMainSection, "BorderLayer", "Walls");
  CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, 0);
  // The text typed into 248 is thrown away by the reload, which shows "Walls" again. Inside the
  // run the title is changed and the options file is cleared, and then 272 is ticked and cleared.
  RunSheet(kFuncStateCreate, {Page("Border"), Type(248, "Typed"), Page("Other"), Call([&](CDialog&) {
                                Sheet().SetTitle("Options - x.opt");
                                CRegistry::SetString(kMainSection, kGridoraOptFile, "");
                              }),
                              Click(272), Click(272), Call([&](CDialog&) {
                                EXPECT_EQ(Items(PageOf(Sheet(), 0), 248), (Texts{"Default", "Walls"}));
                                EXPECT_EQ(Items(PageOf(Sheet(), 3), 229), (Texts{"Default", "Walls"}));
                                EXPECT_EQ(Text(PageOf(Sheet(), 0), 248), "Walls");
                                EXPECT_EQ(Sheet().Title(), "Options");
                              }),
                              Click(IDCANCEL)});
  // The box state is written when it is clicked, not on OK, so after Cancel the registry holds 0
  // from the second click.
  EXPECT_EQ(CRegistry::GetInt(kMainSection, kAutoLoadOptTemplate, -1), 0);  // written at once

  // In edit mode, ticking 272 puts the named file's path into 244 on the Other page and disables
  // 245; it loads nothing, and no message box appears even though the file may not exist.
  CRegistry::SetString(kMainSection, kGridoraOptFile, "C:\\t.opt");
  plat::ClearMessageBoxes();
  RunSheet(kFuncStateEdit, {Page("Other"), Click(272), Call([&](CDialog&) {
                              EXPECT_EQ(Text(PageOf(Sheet(), 4), 244), "C:\\t.opt");
                              EXPECT_FALSE(PageOf(Sheet(), 4).GetDlgItem(245)->IsWindowEnabled());
                            }),
                            Click(IDCANCEL)},
           "Current Gridora Options");
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
