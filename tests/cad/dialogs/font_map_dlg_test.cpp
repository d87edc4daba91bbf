// The font map dialogs opened over every combination of the automatic file's
// settings, their enabled states, "&Update" and the width factor as stored.
#include "cad/dialogs/font_map_dlg.h"

#include <gtest/gtest.h>

#include "cad/dialogs/font_map_dialogs.h"
#include "cad/dialogs/font_map_option_dlg.h"
#include "tests/support/font_map_dialog_fixture.h"

namespace {

using plat::Call;
using plat::Click;

// Dialogs here are run through the fixture's Run, Rows and Title. TableMap gives the table map
// that CFontMapDlg is opened with.
class FontMapDlgTest : public gridora::testing::FontMapDialogTest {
 protected:
  // A table of a new drawing: Arial Regular and Bold, Tahoma Italic.
  static ExcelFontMapArray TableMap() {
    // Row 1 is Arial Bold, the only entry the file and the registry map. The tests index it
    // directly.
    ExcelFontMapArray map;
    map.AddFont("Arial", false, false);
    map.AddFont("Arial", true, false);
    map.AddFont("Tahoma", false, true);
    return map;
  }
};

struct OpeningCase {
  // The value written to the AutoLoadFontMap switch before the dialog opens.
  int autoLoad;
  // The value written to the UseSameTextStyle switch.
  int useSame;
  const char* gfm;  // null: VELMORA_ZQ_GFM undefined
  // True when the dialog's rows and title come from the file.
  bool fileUsed;
  const char* message;  // the box shown, or null
};

// Each combination: whether the file's map is used, and the box shown.
std::vector<OpeningCase> OpeningCases() {
  // Four variable states are crossed with both switches, giving sixteen cases. Only autoLoad 1
  // with useSame 0 reads the file's contents.
  const char* good = gridora::testing::FontMapDialogTest::kGoodFile;
  const char* damaged = gridora::testing::FontMapDialogTest::kDamagedFile;
  const char* missing = gridora::testing::FontMapDialogTest::kMissingFile;
  // A missing file is reported for every switch combination. A damaged one is reported only when
  // the file is actually loaded.
  const std::string cannotFind = std::string("Cannot find ") + missing + ".";
  const std::string invalid = std::string("Invalid font map file: ") + damaged;
  // Static copies keep the c_str() pointers in the cases valid after this function returns. They
  // are built on the first call only.
  static const std::string kCannotFind = cannotFind, kInvalid = invalid;
  std::vector<OpeningCase> cases;
  for (int autoLoad : {0, 1})
    for (int useSame : {0, 1}) {
      const bool loads = autoLoad && !useSame;
      // An undefined variable gives no box and no file, whatever the switches are.
      cases.push_back({autoLoad, useSame, nullptr, false, nullptr});
      cases.push_back({autoLoad, useSame, missing, false, kCannotFind.c_str()});
      cases.push_back({autoLoad, useSame, damaged, false, loads ? kInvalid.c_str() : nullptr});
      // A good file is used exactly when it loads.
      cases.push_back({autoLoad, useSame, good, loads, nullptr});
    }
  return cases;
}

// Resets every input a case depends on, so no case sees the boxes, switches or variable of the one
// before.
void Prepare(const OpeningCase& c) {
  plat::ClearMessageBoxes();
  gridora::testing::FontMapDialogTest::SetMain("AutoLoadFontMap", c.autoLoad);
  gridora::testing::FontMapDialogTest::SetMain("UseSameTextStyle", c.useSame);
  if (c.gfm) mdlSystem_defineCfgVar("VELMORA_ZQ_GFM", c.gfm);
  else mdlSystem_undefineCfgVar("VELMORA_ZQ_GFM");
}

std::vector<std::string> Expected(const char* message) {
  // A null message means no box was expected.
  return message ? std::vector<std::string>{message} : std::vector<std::string>{};
}

TEST_F(FontMapDlgTest, OpeningUsesTheFileOnlyWhenItLoads) {
  for (const OpeningCase& c : OpeningCases()) {
    // Labels the trace such as "10" plus the file or "undefined".
    SCOPED_TRACE(std::to_string(c.autoLoad) + std::to_string(c.useSame) + (c.gfm ? c.gfm : "undefined"));
    Prepare(c);
    CFontMapDlg dialog;
    dialog.tableMap = TableMap();
    Run(dialog, kFontMapDialogTemplate, {Call([&](CDialog& shown) {
          // The title names the file only when its map was used.
          EXPECT_EQ(Title(shown), c.fileUsed ? "Font Map - good.gfm" : "Font Map");
          // The file maps Arial Bold to Calibri, the registry to Verdana (its
          // value naming a font the design file lacks is not read); the rest
          // takes the active font.
          const std::vector<std::string> expected = {
              "Arial|Regular|(DGN) STANDARD",
              c.fileUsed ? "Arial|Bold|(TrueType) Calibri" : "Arial|Bold|(TrueType) Verdana",
              "Tahoma|Italic|(DGN) STANDARD",
          };
          EXPECT_EQ(Rows(shown), expected);
        })});
    EXPECT_EQ(BoxTexts(), Expected(c.message));
    // Row 1 is Arial Bold, mapped by the file or else by the registry.
    EXPECT_EQ(dialog.tableMap[1].msFont, c.fileUsed ? "Calibri" : "Verdana");  // copied back after Cancel too
  }
}

// The manager has no table map, so its list shows only the one mapped row. The row comes from the
// file or the registry under the same sixteen cases.
TEST_F(FontMapDlgTest, TheManagerOpensOnTheSameRules) {
  for (const OpeningCase& c : OpeningCases()) {
    SCOPED_TRACE(std::to_string(c.autoLoad) + std::to_string(c.useSame) + (c.gfm ? c.gfm : "undefined"));
    Prepare(c);
    CFontMapOptionDlg dialog;
    Run(dialog, kFontMapOptionDialogTemplate, {Call([&](CDialog& shown) {
          EXPECT_EQ(Title(shown), c.fileUsed ? "Font Map - good.gfm" : "Font Map");
          EXPECT_EQ(Rows(shown), std::vector<std::string>{c.fileUsed ? "Arial|Bold|(TrueType) Calibri"
                                                                     : "Arial|Bold|(TrueType) Verdana"});
        })});
    EXPECT_EQ(BoxTexts(), Expected(c.message));
  }
}

// A same-font setting naming a font the design file lacks is shown with a "*Not Found*" prefix. At
// OK the bare face name goes to every entry, and the registry keeps the unmarked display name.
TEST_F(FontMapDlgTest, TheSameFontNotKnownIsMarkedAndStoredWithoutTheMarker) {
  SetOptionsRegistryRoot();
  CRegistry::SetString(kMainSection, "SameTextStyle", "(TrueType) Gone");
  SetMain("UseSameTextStyle", 1);
  CFontMapDlg dialog;
  dialog.tableMap = TableMap();
  Run(dialog, kFontMapDialogTemplate,
      {ReadText(kSameFontTextId, "*Not Found*(TrueType) Gone"), Click(IDOK)}, false);
  for (const ExcelFontMap& entry : dialog.tableMap.entries) EXPECT_EQ(entry.msFont, "Gone");
  EXPECT_EQ(MainText("SameTextStyle"), "(TrueType) Gone");
}

// Rows the registry does not map take the default font; one the design file
// lacks is marked in the list and read back without the marker at OK.
TEST_F(FontMapDlgTest, AnUnknownDefaultFontIsMarkedInTheRowsAndStoredWithoutTheMarker) {
  // The default style names a font missing from the design file. It fills the rows the registry
  // leaves unmapped.
  SetOptionsRegistryRoot();
  CRegistry::SetString(kMainSection, "DefaultTextStyle", "(TrueType) Gone");
  CFontMapDlg dialog;
  dialog.tableMap = TableMap();
  Run(dialog, kFontMapDialogTemplate,
      {Call([&](CDialog& shown) {
         const std::vector<std::string> expected = {
             "Arial|Regular|*Not Found*(TrueType) Gone",
             "Arial|Bold|(TrueType) Verdana",
             "Tahoma|Italic|*Not Found*(TrueType) Gone",
         };
         EXPECT_EQ(Rows(shown), expected);
       }),
       Click(IDOK)},
      false);
  // Rows 0 and 2 take the default font without the marker, and row 1 keeps its registry mapping.
  ASSERT_EQ(dialog.tableMap.GetSize(), 3);
  for (int row : {0, 2}) {
    EXPECT_EQ(dialog.tableMap[row].msFont, "Gone");
    EXPECT_EQ(dialog.tableMap[row].FormatFontDisplayName(), "(TrueType) Gone");
  }
  EXPECT_EQ(dialog.tableMap[1].msFont, "Verdana");
}

TEST_F(FontMapDlgTest, EnabledStatesFollowTheTwoChecks) {
  CFontMapDlg dialog;
  dialog.tableMap = TableMap();
  // Reports whether the control with this id is currently enabled in the shown dialog.
  auto enabled = [](CDialog& shown, int id) { return shown.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
  Run(dialog, kFontMapDialogTemplate,
      {Click(fontmap_dialogs::kAutoLoadId), Call([&](CDialog& shown) {
         EXPECT_TRUE(enabled(shown, fontmap_dialogs::kMapListId));
         EXPECT_FALSE(enabled(shown, kLoadFileId));
         EXPECT_FALSE(enabled(shown, kSaveFileId));
       }),
       Click(fontmap_dialogs::kUseSameFontId), Call([&](CDialog& shown) {
         EXPECT_FALSE(enabled(shown, fontmap_dialogs::kMapListId));
         EXPECT_FALSE(enabled(shown, fontmap_dialogs::kAutoLoadId));
         EXPECT_EQ(shown.IsDlgButtonChecked(fontmap_dialogs::kAutoLoadId), BST_UNCHECKED);
       }),
       Click(fontmap_dialogs::kUseSameFontId), Call([&](CDialog& shown) {
         for (int id : {fontmap_dialogs::kMapListId, kLoadFileId, kSaveFileId, fontmap_dialogs::kAutoLoadId})
           EXPECT_TRUE(enabled(shown, id)) << id;
       })});
  CFontMapOptionDlg manager;
  // In the manager, using one font disables every editing and file control and leaves only the
  // same-font list.
  Run(manager, kFontMapOptionDialogTemplate,
      {Click(fontmap_dialogs::kUseSameFontId), Call([&](CDialog& shown) {
         for (int id : {kFaceNameId, kFaceStyleId, kMsFontId, kAddId, kRemoveId, kSaveToFileId, kLoadFromFileId,
                        fontmap_dialogs::kMapListId, fontmap_dialogs::kAutoLoadId})
           EXPECT_FALSE(enabled(shown, id)) << id;
         EXPECT_TRUE(enabled(shown, kSameFontId));
       }),
       Click(fontmap_dialogs::kUseSameFontId), Click(fontmap_dialogs::kAutoLoadId), Call([&](CDialog& shown) {
         EXPECT_FALSE(enabled(shown, kAddId));
         EXPECT_TRUE(enabled(shown, fontmap_dialogs::kMapListId));
         EXPECT_FALSE(enabled(shown, kSameFontId));
       })});
}

TEST_F(FontMapDlgTest, UpdateMapsEverySelectedRowAndWritesEach) {
  CFontMapDlg dialog;
  dialog.tableMap = TableMap();
  Run(dialog, kFontMapDialogTemplate,
      {plat::SelectRowsAction(fontmap_dialogs::kMapListId, {0, 1, 2}), plat::Pick(kMsFontListId, "(TrueType) Tahoma"),
       Click(kUpdateMappingId), Click(IDOK)},
      false);
  // Map values are keyed "face*style"; each selected row is written with the picked font.
  for (const char* name : {"Arial*Regular", "Arial*Bold", "Tahoma*Italic"}) EXPECT_EQ(MapValue(name), "(TrueType) Tahoma");
  // Every entry of the table map gets the same font number after the update.
  for (const ExcelFontMap& entry : dialog.tableMap.entries) EXPECT_EQ(entry.fontNumber, 104);
}

// The table's dialog saves its rows and loads a file into the table's map
// (the rows the file does not name keep their font), through the folder the
// file dialogs remember.
TEST_F(FontMapDlgTest, FilesApplyToTheTablesMapThroughTheRememberedFolder) {
  SetOptionsRegistryRoot();
  // The folder the save dialog must open in.
  CRegistry::SetString(kMainSection, "FontMapDlgInitFolder", "C:\\Maps\\");
  ASSERT_TRUE(CreateDirectory("C:\\Out", nullptr));
  CFontMapDlg dialog;
  dialog.tableMap = TableMap();
  Run(dialog, kFontMapDialogTemplate,
      {plat::Type(fontmap_dialogs::kWidthFactorId, "1.5"),
       plat::ExpectNested(plat::FileExpectation("C:\\Out\\table.gfm")), Click(kSaveFileId),
       plat::ExpectNested(plat::FileExpectation(kGoodFile)), Click(kLoadFileId), Call([&](CDialog& shown) {
         const std::vector<std::string> expected = {
             "Arial|Regular|(DGN) STANDARD",
             "Arial|Bold|(TrueType) Calibri",
             "Tahoma|Italic|(DGN) STANDARD",
         };
         EXPECT_EQ(Rows(shown), expected);
       }),
       Click(IDOK)},
      false);
  // One save dialog, then one open dialog.
  ASSERT_EQ(user_->fileDialogs.size(), 2u);
  EXPECT_FALSE(user_->fileDialogs[0].open);
  // The save dialog starts in the stored folder and proposes "Untitled".
  EXPECT_EQ(user_->fileDialogs[0].initialFolder, "C:\\Maps\\");
  EXPECT_EQ(user_->fileDialogs[0].fileName, "Untitled");
  EXPECT_TRUE(user_->fileDialogs[1].open);
  // The open dialog starts in the folder just saved to. After OK the stored folder reads C:\Maps\.
  EXPECT_EQ(user_->fileDialogs[1].initialFolder, "C:\\Out\\");
  EXPECT_EQ(MainText("FontMapDlgInitFolder"), "C:\\Maps\\");
  ExcelFontMapArray saved;
  // LoadFromFile returns 1 on success. The saved file holds all three rows and the typed width
  // factor as text.
  ASSERT_EQ(saved.LoadFromFile("C:\\Out\\table.gfm", nullptr), 1);
  EXPECT_EQ(saved.GetSize(), 3);
  EXPECT_EQ(saved.widthFactorText, "1.5");
  EXPECT_EQ(MapValue("Arial*Bold"), "(TrueType) Calibri");  // the loaded entries are written
  // Loading the file changed row 1 only; rows the file does not name keep their fonts.
  EXPECT_EQ(dialog.tableMap[1].msFont, "Calibri");
}

TEST_F(FontMapDlgTest, AWidthFactorThatIsNoUsableNumberIsStoredAsTheDefault) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"0", "0.9"}, {"-1", "0.9"}, {"abc", "0.9"}, {"nan", "0.9"}, {"inf", "0.9"}, {"1.25", "1.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CFontMapDlg dialog;
    Run(dialog, kFontMapDialogTemplate, {plat::Type(fontmap_dialogs::kWidthFactorId, c.typed), Click(IDOK)}, false);
    EXPECT_EQ(MainText("TextWFactor"), c.stored);
    SetOptionsRegistryRoot();
    CRegistry::SetString(kMainSection, "TextWFactor", "<none>");
    CFontMapOptionDlg manager;
    Run(manager, kFontMapOptionDialogTemplate, {plat::Type(fontmap_dialogs::kWidthFactorId, c.typed), Click(IDOK)},
        false);
    EXPECT_EQ(MainText("TextWFactor"), c.stored);
  }
}

}  // namespace
