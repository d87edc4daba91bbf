// The options sheet: what it offers from the CAD library's block, the page
// it opens on, OK that checks every page before anything is written, and
// option templates saved and loaded.
#include "tests/addin/options_sheet_fixture.h"

#include <vector>

#include "addin/option_dialog_templates.h"
#include "addin/table_options.h"
#include "addin/table_size_dialog.h"
#include "platform/win/files.h"
#include "platform/win/modules.h"
#include "tests/support/picker_double.h"

namespace {

using gridora::testing::OptionsSheetTest;
using plat::Call;
using plat::Click;
using plat::Page;
using plat::Type;

// Control ids typed into below: kBorderThin sits on the Border page (page 0, where its text is
// read back); kCellUnits is typed on the page stored as active in the registry before any page
// switch.
constexpr int kBorderThin = 248;
constexpr int kCellUnits = 1032;

// Reads a whole file into bytes, so a file can be compared byte for byte before and after a sheet
// has tried to overwrite it.
std::vector<BYTE> FileBytes(const char* path) {
  std::vector<BYTE> bytes;
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

// Writes a template in the layout the loader reads: the signature, then the version as a LONG,
// then the serialized options. The default version is 4; callers pass 3 for a template that
// carries no size lists and 5 for one the loader refuses as no options file.
void WriteTemplateFile(const char* path, const CTableOptions& options, LONG version = 4) {
  std::vector<BYTE> bytes;
  CArchive archive(bytes, CArchive::store);
  // The signature and the version must come before the options, since the reader checks both
  // before it reads any field.
  archive << std::string_view(kOptionsFileSignature) << version;
  CTableOptions copy = options;
  copy.Serialize(archive);
  // The archive is closed before its vector is written out, so its stored bytes are all in the
  // vector.
  archive.Close();
  plat::WriteWholeFile(path, bytes.data(), bytes.size());
}

// The block names the active level with a leading "*", and the combos list it without the star.
// Colours 0 and 1 are given as 255 and 65280, and the other 254 default to their own index.
TEST_F(OptionsSheetTest, PagesOfferTheCadLibrarysLevelsAndColours) {
  WriteContext("*Default|Level 2|", {"255", "65280"});
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                CPropertyPage& border = *Sheet().GetPage(0);
                                // The three level combos on the Border page (ids 248 to 250) all
                                // get the same list from the block.
                                for (int combo : {248, 249, 250}) EXPECT_EQ(Items(border, combo), (Texts{"Default", "Level 2"}));
                                auto* picker = static_cast<CComboBox*>(border.GetDlgItem(260));
                                EXPECT_EQ(Items(border, 260).size(), 256u);
                                // The colour picker keeps all 256 entries whether or not colours
                                // were given, so entry 5 still reads "5".
                                EXPECT_EQ(Items(border, 260)[5], "5");
                                EXPECT_EQ(picker->SendMessage(CB_GETITEMDATA, 1), 65280);
                                // Entry 1's item data holds the value given for colour 1, 65280.
                                // The level combo's dropped width is expected to have been set to
                                // a positive value.
                                EXPECT_GT(border.GetDlgItem(248)->SendMessage(CB_GETDROPPEDWIDTH), 0);
                                EXPECT_EQ(Items(*Sheet().GetPage(3), 229), (Texts{"Default", "Level 2"}));
                              }),
                              Click(IDCANCEL)});
}

// Listed as a sorted combo lists them: letter case ignored, equal names in
// the order the CAD library gave them.
TEST_F(OptionsSheetTest, LevelsInTheOrderOfASortedCombo) {
  // Given order b, A, a, B, c. Ignoring case, the keys are b, a, a, b, c, and a stable sort gives
  // A, a, b, B, c: "A" stays ahead of "a" and "b" ahead of "B" because the block listed them so.
  WriteContext("b|*A|a|B|c|");
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                EXPECT_EQ(Items(*Sheet().GetPage(1), 244), (Texts{"A", "a", "b", "B", "c"}));
                              }),
                              Click(IDCANCEL)});
}

// No WriteContext here, so no mapping of the block's name exists when the sheet opens.
TEST_F(OptionsSheetTest, WithoutTheBlockTheCombosStayEmptyAndThePickersUnnamed) {
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                CPropertyPage& text = *Sheet().GetPage(1);
                                EXPECT_TRUE(Items(text, 242).empty());
                                const Texts picker = Items(text, 256);
                                ASSERT_EQ(picker.size(), 256u);
                                // All 256 picker entries are still made when the block is absent,
                                // but entry 0 carries no text.
                                EXPECT_EQ(picker[0], "");
                              }),
                              Click(IDCANCEL)});
}

// The stored page, a negative one as the first; an index past the pages
// leaves the last page made active.
TEST_F(OptionsSheetTest, OpensOnTheStoredPage) {
  // Page index 4 is the last page. A stored 7 yields 4 and a stored -3 yields 0, while indices 0
  // to 4 are kept as they are.
  const struct {
    int stored;
    int active;
  } cases[] = {{-3, 0}, {0, 0}, {3, 3}, {4, 4}, {7, 4}};
  // RunSheet builds a new sheet each time, so each case reads the value it just stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    CRegistry::SetInt(kMainSection, "ActivePageIndex", c.stored);
    RunSheet(kFuncStateCreate, {Call([&](CDialog&) { EXPECT_EQ(Sheet().GetActiveIndex(), c.active); }),
                                Click(IDCANCEL)});
  }
}

// The template button is expected one OK-to-Cancel step left of OK, level with it, and 40 units
// wider on its left side.
TEST_F(OptionsSheetTest, TheTemplateButtonSitsLeftOfOk) {
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                RECT ok{}, cancel{}, button{};
                                Sheet().GetDlgItem(IDOK)->GetWindowRect(&ok);
                                Sheet().GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
                                Sheet().GetDlgItem(kTemplateButtonId)->GetWindowRect(&button);
                                // Example: with OK at left 300 and Cancel at left 380, step is 80.
                                // The button's left edge is then 300 - 80 - 40 = 180, and its
                                // right edge is OK's right minus 80.
                                const LONG step = cancel.left - ok.left;
                                EXPECT_EQ(button.left, ok.left - step - 40);
                                EXPECT_EQ(button.right, ok.right - step);
                                EXPECT_EQ(button.top, ok.top);
                                EXPECT_EQ(Text(Sheet(), kTemplateButtonId), "Template");
                              }),
                              Click(IDCANCEL)});
}

// A bad level on the Border page and a zero scale: OK shows the first
// refusal's page, the sheet stays open, and nothing at all is written.
TEST_F(OptionsSheetTest, OkChecksEveryPageBeforeWriting) {
  // The sheet opens on page 2, so the first Type puts the zero into kCellUnits before the user
  // moves to Border and then to Scale.
  CRegistry::SetInt(kMainSection, "ActivePageIndex", 2);
  // The dump is taken after ActivePageIndex is set, so an equal dump afterwards shows that not
  // even the active page was saved.
  const std::string before = Dump();
  RunSheet(kFuncStateCreate, {Type(kCellUnits, "0"), Page("Border"), Type(kBorderThin, "bad|name"), Page("Scale"),
                              Click(IDOK), Call([&](CDialog&) {
                                EXPECT_EQ(Sheet().GetActiveIndex(), 0);
                                EXPECT_FALSE(Sheet().Ended());
                              }),
                              Click(IDCANCEL)});
  // The sheet was cancelled after the refused OK, and neither the OK nor the Cancel changed any
  // value under the add-in's key.
  EXPECT_EQ(Dump(), before);
  ASSERT_FALSE(Boxes().empty());
  // The first box holds the Border page's level error, so Border is checked before the page
  // holding the zero.
  EXPECT_NE(Boxes()[0].find("Invalid characters in layer name"), std::string::npos);
}

TEST_F(OptionsSheetTest, OkWritesEveryPage) {
  // Only the Border level is typed, yet OK writes values from other pages as well, as the
  // following checks show.
  RunSheet(kFuncStateCreate, {Page("Border"), Type(kBorderThin, "Walls"), Click(IDOK)});
  EXPECT_EQ(CRegistry::GetString(kMainSection, "BorderLayer", ""), "Walls");
  EXPECT_EQ(CRegistry::GetInt(kMainSection, "ImportObj", -1), 127);  // every kind when nothing was stored
  // The rotation is stored as text even when the user never touched it.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "RotationDegree", ""), "0");
  EXPECT_EQ(CRegistry::GetInt(kMainSection, "ActivePageIndex", -1), 0);
}

// Creates the template folder before each test, since the file dialogs below answer with paths
// inside it. If the folder already exists, the failed create is ignored.
class OptionTemplatesTest : public OptionsSheetTest {
 protected:
  void SetUp() override {
    OptionsSheetTest::SetUp();
    CreateDirectory("C:\\Templates", nullptr);
  }
};

TEST_F(OptionTemplatesTest, SavedTemplateLoadsBackIntoThePages) {
  // Nested expectations are queued before the template button is clicked. The click opens the
  // menu, which answers with the save command, and then the file dialog, which answers with a.opt.
  // The sheet is then cancelled.
  RunSheet(kFuncStateCreate,
           {Page("Border"), Type(kBorderThin, "Walls"), Click(239), Page("Other"), Type(225, "12.5"),
            plat::ExpectNested(plat::MenuExpectation(kSaveToFileCommand)),
            plat::ExpectNested(plat::FileExpectation("C:\\Templates\\a.opt")), Click(kTemplateButtonId),
            Click(IDCANCEL)});
  CTableOptions saved;
  {
    // The braces close the archive before the second sheet loads the same file.
    CArchive archive(std::string("C:\\Templates\\a.opt"), CArchive::load);
    ASSERT_TRUE(ReadOptionsTemplate(archive, saved));
  }
  EXPECT_EQ(saved.BorderLayer, "Walls");
  EXPECT_EQ(saved.RotationDegree, 12.5);
  EXPECT_EQ(CRegistry::GetString(kMainSection, "BorderLayer", "none"), "none");  // Cancel wrote nothing

  // The load goes through the same menu and file dialog, this time picking the load command.
  RunSheet(kFuncStateCreate, {plat::ExpectNested(plat::MenuExpectation(kLoadFromFileCommand)),
                              plat::ExpectNested(plat::FileExpectation("C:\\Templates\\a.opt")),
                              Click(kTemplateButtonId), Call([&](CDialog&) {
                                EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), "Walls");
                                EXPECT_EQ(Text(*Sheet().GetPage(4), 225), "12.5");
                                // A template loaded by hand leaves the caption as given, unlike
                                // the automatic template, whose name appears in the title.
                                EXPECT_EQ(Sheet().Title(), "Options");
                              }),
                              Click(IDOK)});
  EXPECT_EQ(CRegistry::GetString(kMainSection, "BorderLayer", ""), "Walls");
  // OK also remembers the folder of the loaded file, stored with a trailing backslash.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "OptionFileFolder", ""), "C:\\Templates\\");
}

// Saving stops at a page's refusal, and a failed write keeps the old file.
TEST_F(OptionTemplatesTest, RefusedOrFailedSavesKeepTheOldFile) {
  // Both cases answer Yes to the replace question for old.opt. The first fails on a level the
  // Border page refuses, and the second on a write that reports a full disk.
  WriteTemplateFile("C:\\Templates\\old.opt", CTableOptions());
  const std::vector<BYTE> old = FileBytes("C:\\Templates\\old.opt");
  // diskFull arms the write failure in a Call that runs before the template button is clicked. A
  // later Call disarms it, so the Cancel and the following case write normally.
  const struct {
    const char* name;
    const char* level;
    bool diskFull;
  } cases[] = {{"refused level", "a<b", false}, {"disk full", "Walls", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ClearMessageBoxes();
    RunSheet(kFuncStateCreate, {Page("Border"), Type(kBorderThin, c.level), Call([&](CDialog&) {
                                  if (c.diskFull) plat::SetFileWriteFailure(ERROR_DISK_FULL);
                                }),
                                plat::ExpectNested(plat::MenuExpectation(kSaveToFileCommand)),
                                plat::ExpectNested(plat::FileExpectation("C:\\Templates\\old.opt")),
                                plat::ExpectNested(plat::BoxExpectation(IDYES, "already exists")),
                                Click(kTemplateButtonId), Call([&](CDialog&) { plat::SetFileWriteFailure(0); }),
                                Click(IDCANCEL)});
    // In both cases the old file's bytes are unchanged, compared with those read before the loop.
    EXPECT_EQ(FileBytes("C:\\Templates\\old.opt"), old);
    EXPECT_EQ(Boxes().size(), 2u);  // the replace question, then the refusal or the write error
  }
}

// A file that is no template, one cut short and one that is missing: the
// error is shown and no page changes.
TEST_F(OptionTemplatesTest, InvalidLoadsChangeNothing) {
  // Three loads that must fail: a version 5 file, a version 4 file with its last 3 bytes cut, and
  // a file that does not exist.
  CTableOptions options;
  options.BorderLayer = "FromFile";
  WriteTemplateFile("C:\\Templates\\v5.opt", options, 5);
  WriteTemplateFile("C:\\Templates\\cut.opt", options);
  std::vector<BYTE> cut = FileBytes("C:\\Templates\\cut.opt");
  cut.resize(cut.size() - 3);
  plat::WriteWholeFile("C:\\Templates\\cut.opt", cut.data(), cut.size());
  const struct {
    const char* path;
    const char* box;
  } cases[] = {{"C:\\Templates\\v5.opt", "This is not a valid options file."},
               {"C:\\Templates\\cut.opt", "cut.opt"},
               {"C:\\Templates\\none.opt", "none.opt"}};
  // The Border level comes from the registry as "Registry", so a failed load is seen by that text
  // still showing.
  CRegistry::SetString(kMainSection, "BorderLayer", "Registry");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    plat::ClearMessageBoxes();
    RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                  // LoadOptionsFile reports the failure by returning false, and
                                  // the page keeps its text.
                                  EXPECT_FALSE(Sheet().LoadOptionsFile(c.path, nullptr));
                                  EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), "Registry");
                                }),
                                Click(IDCANCEL)});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find(c.box), std::string::npos) << Boxes()[0];
  }
}

// The load's start folder is the remembered folder, or the automatic
// template's; a folder text that does not fit the system's path length
// gives none.
TEST_F(OptionTemplatesTest, FolderTextsOfAPathsLengthOrMoreGiveNoStartFolder) {
  // The folder text is exactly `length` characters long. 259 characters fit a 260-character path
  // buffer together with its terminator, so those cases expect the folder as the start folder. At
  // 260 or more, the dialog is expected to open with no start folder.
  const struct {
    bool automatic;
    std::size_t length;
    bool given;
  } cases[] = {{false, 259, true}, {false, 260, false}, {false, 300, false},
               {true, 259, true},  {true, 260, false},  {true, 300, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.automatic ? "automatic template " : "remembered folder ") << c.length);
    // Example: a length of 259 gives "C:\" followed by 256 'f's, 259 characters in all.
    const std::string folder = "C:\\" + std::string(c.length - 3, 'f');
    // With the automatic template on, the remembered folder is set to C:\Templates. The over-long
    // cases still expect no start folder, so the remembered folder is not used in their place.
    CRegistry::SetString(kMainSection, "OptionFileFolder", c.automatic ? "C:\\Templates" : folder.c_str());
    CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, c.automatic ? 1 : 0);
    // For the automatic cases, the folder of the named template file is the one measured.
    CRegistry::SetString(kMainSection, kGridoraOptFile, c.automatic ? (folder + "\\auto.opt").c_str() : "");
    RunSheet(kFuncStateCreate,
             {plat::ExpectNested(plat::MenuExpectation(kLoadFromFileCommand)),
              plat::ExpectNested(plat::StartingIn(plat::FileExpectation(""), c.given ? folder : "")),
              Click(kTemplateButtonId), Click(IDCANCEL)});
  }
}

// A loaded template's size lists wait for OK and go into the size dialogs'
// section; Cancel drops them. A version-3 template has none: it leaves them
// empty, also after a version-4 one.
TEST_F(OptionTemplatesTest, SizeListsOfALoadedTemplate) {
  // Each case resets the three registry lists to "old". Loads inside the sheet leave them alone,
  // and only OK writes what the last load held.
  CTableOptions options;
  // Values every page accepts on OK.
  options.CellDrawingUnits = options.CellExcelPoints = options.FontDrawingUnits = options.FontExcelPoints = 1;
  options.PicturesFolder = "Pictures";
  options.ColumnWidths = "12;8";
  options.RowHeights = "15";
  options.FontSizes = "10:2*";
  WriteTemplateFile("C:\\Templates\\v4.opt", options, 4);
  // The same options saved as version 3 carry no size lists. Loading it after a version 4 file
  // clears the lists held from that earlier load.
  WriteTemplateFile("C:\\Templates\\v3.opt", options, 3);
  const struct {
    std::vector<const char*> paths;
    int close;
    Texts lists;  // ColumnWidths, RowHeights, FontSizes after the sheet
  } cases[] = {{{"C:\\Templates\\v4.opt"}, IDOK, {"12;8", "15", "10:2*"}},
               {{"C:\\Templates\\v4.opt"}, IDCANCEL, {"old", "old", "old"}},
               {{"C:\\Templates\\v3.opt"}, IDOK, {"", "", ""}},
               {{"C:\\Templates\\v3.opt"}, IDCANCEL, {"old", "old", "old"}},
               {{"C:\\Templates\\v4.opt", "C:\\Templates\\v3.opt"}, IDOK, {"", "", ""}},
               {{"C:\\Templates\\v3.opt", "C:\\Templates\\v4.opt"}, IDOK, {"12;8", "15", "10:2*"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paths.back() << " after " << c.paths.size() - 1 << " more, " << c.close);
    // The lists are reset before each case, so a value written by an earlier case's OK cannot pass
    // for this one.
    for (const char* name : {"ColumnWidths", "RowHeights", "FontSizes"}) CRegistry::SetString(kMainSection, name, "old");
    RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                  const int manual = 0;
                                  for (const char* path : c.paths) EXPECT_TRUE(Sheet().LoadOptionsFile(path, &manual));
                                  // Right after the loads, the registry still shows "old", because
                                  // nothing is written before OK.
                                  EXPECT_EQ(CRegistry::GetString(kMainSection, "ColumnWidths", ""), "old");
                                }),
                                Click(c.close)});
    EXPECT_EQ((Texts{CRegistry::GetString(kMainSection, "ColumnWidths", "-"),
                     CRegistry::GetString(kMainSection, "RowHeights", "-"),
                     CRegistry::GetString(kMainSection, "FontSizes", "-")}),
              c.lists);
  }
}

// The size dialog writes on its own OK what it shows, a loaded template's
// lists with the user's change; a cancelled sheet keeps that write.
TEST_F(OptionTemplatesTest, ASizeDialogsOkOverAHeldTemplateSurvivesACancelledSheet) {
  // The size dialog is opened from the Scale page after the template's load. It adds a row height
  // of 4 and is closed with OK, and then the sheet itself is cancelled.
  CTableOptions options;
  options.CellScaleOpt = 2;  // listed sizes: the sizes button is enabled
  options.ColumnWidths = "12;8";
  options.RowHeights = "15";
  options.FontSizes = "10:2*";
  WriteTemplateFile("C:\\Templates\\v4.opt", options, 4);
  for (const char* name : {"ColumnWidths", "RowHeights", "FontSizes"}) CRegistry::SetString(kMainSection, name, "old");
  const int manual = 0;
  RunSheet(kFuncStateCreate,
           {Call([&](CDialog&) { EXPECT_TRUE(Sheet().LoadOptionsFile("C:\\Templates\\v4.opt", &manual)); }),
            Page("Scale"),
            plat::ExpectNested(plat::DialogExpectation(
                plat::NumberedTemplateName(kTableSizeDialogId),
                {Type(CTableSizeDialog::IDC_VALUE, "4"), Click(CTableSizeDialog::IDC_ADD_ROW), Click(IDOK)})),
            Click(CScalePage::IDC_CELL_SIZES), Click(IDCANCEL)});
  // The column widths written are the template's, not the registry's "old". This shows the size
  // dialog's own OK wrote the lists it held from the load.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "ColumnWidths", ""), "12;8");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "RowHeights", ""), "15;4");
  // Font sizes are not written by that dialog, so they keep the registry's "old".
  EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", ""), "old");
}

// The automatic template: loaded in create mode when named, with the title
// naming it; a damaged one is reported and the sheet goes on.
TEST_F(OptionTemplatesTest, TheAutomaticTemplate) {
  // The title names the automatic template's file, so the expected caption is passed as shownAs.
  // Checkbox 272 on page 4 shows that the automatic load is on.
  CTableOptions options;
  options.BorderLayer = "Auto";
  WriteTemplateFile("C:\\Templates\\auto.opt", options);
  CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, 1);
  CRegistry::SetString(kMainSection, kGridoraOptFile, "C:\\Templates\\auto.opt");
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), "Auto");
                                EXPECT_EQ(Sheet().Title(), "Options - auto.opt");
                                EXPECT_EQ(Sheet().GetPage(4)->IsDlgButtonChecked(272), BST_CHECKED);
                              }),
                              Click(IDCANCEL)},
           "Options", "Options - auto.opt");
  // In edit mode the automatic template is not loaded, so the Border level stays empty.
  RunSheet(kFuncStateEdit, {Call([&](CDialog&) { EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), ""); }),
                            Click(IDCANCEL)});

  std::vector<BYTE> bytes = FileBytes("C:\\Templates\\auto.opt");
  // Cutting the file to half its length damages it. The sheet still opens with the file's name in
  // its title and the box checked, and it reports the damage in exactly one box.
  bytes.resize(bytes.size() / 2);
  plat::WriteWholeFile("C:\\Templates\\auto.opt", bytes.data(), bytes.size());
  plat::ClearMessageBoxes();
  RunSheet(kFuncStateCreate, {Call([&](CDialog&) {
                                EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), "");
                                EXPECT_EQ(Sheet().GetPage(4)->IsDlgButtonChecked(272), BST_CHECKED);
                              }),
                              Click(IDCANCEL)},
           "Options", "Options - auto.opt");
  EXPECT_EQ(Boxes().size(), 1u);

  DeleteFile("C:\\Templates\\auto.opt");
  plat::ClearMessageBoxes();
  RunSheet(kFuncStateCreate, {Click(IDCANCEL)});
  ASSERT_EQ(Boxes().size(), 1u);
  // rfind with a start of 0 checks that the single box begins with the "Cannot find" text for the
  // missing file.
  EXPECT_EQ(Boxes()[0].rfind("Cannot find C:\\Templates\\auto.opt. ", 0), 0u);
}

// Loading by hand over the automatic template asks first, then clears the
// automatic box; the start folder is the automatic template's.
TEST_F(OptionTemplatesTest, LoadingByHandOverTheAutomaticTemplate) {
  // auto.opt holds default options and manual.opt holds the level "Manual". The confirmation
  // answered Yes lets the manual load replace the automatic one.
  CTableOptions options;
  WriteTemplateFile("C:\\Templates\\auto.opt", options);
  options.BorderLayer = "Manual";
  WriteTemplateFile("C:\\Templates\\manual.opt", options);
  CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, 1);
  CRegistry::SetString(kMainSection, kGridoraOptFile, "C:\\Templates\\auto.opt");
  RunSheet(kFuncStateCreate, {plat::ExpectNested(plat::MenuExpectation(kLoadFromFileCommand)),
                              plat::ExpectNested(plat::FileExpectation("C:\\Templates\\manual.opt")),
                              plat::ExpectNested(plat::BoxExpectation(IDYES, "Are you sure you want to load manual.opt?")),
                              Click(kTemplateButtonId), Call([&](CDialog&) {
                                EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), "Manual");
                                // A load by hand that went through clears the automatic box and
                                // drops the file name from the title.
                                EXPECT_EQ(Sheet().GetPage(4)->IsDlgButtonChecked(272), BST_UNCHECKED);
                                EXPECT_EQ(Sheet().Title(), "Options");
                              }),
                              Click(IDCANCEL)},
           "Options", "Options - auto.opt");
}

// The document store's component, when the process has it loaded, offers a
// template first (mode 2, a buffer of 260 characters); its local copy is
// deleted after the load.
class ProjectWiseTemplateTest : public OptionTemplatesTest {
 protected:
  // Installs the picker double as the component under C:\PW and loads it, so the process has the
  // component loaded when the template button is clicked. It is freed in TearDown.
  void SetUp() override {
    OptionTemplatesTest::SetUp();
    gridora::testing::InstallAsComponent("pw_picker_double", DriveC() / "PW");
    component_ = LoadLibrary("C:\\PW\\GridoraPW.dll");
    // Without the component the later cases would test only the file dialog, so the test stops
    // here if the load failed.
    ASSERT_NE(component_, nullptr);
  }
  void TearDown() override {
    FreeLibrary(component_);
    OptionTemplatesTest::TearDown();
  }
  HMODULE component_ = nullptr;
};

// Over an automatic template: the component's copy is deleted once it was
// given, read or not, and only a template that was read clears the
// automatic box.
TEST_F(ProjectWiseTemplateTest, TheComponentsTemplateComesFirst) {
  // The automatic template shows "Auto", so every case where the component's template was not read
  // still shows "Auto".
  CTableOptions automatic;
  automatic.BorderLayer = "Auto";
  WriteTemplateFile("C:\\Templates\\auto.opt", automatic);
  CRegistry::SetInt(kMainSection, kAutoLoadOptTemplate, 1);
  CRegistry::SetString(kMainSection, kGridoraOptFile, "C:\\Templates\\auto.opt");
  CTableOptions fetched;
  fetched.BorderLayer = "FromStore";
  const struct {
    const char* name;
    DWORD result;
    const char* answer;
    bool damaged;
    const char* shown;  // the Border page's level afterwards
    bool fileDialog;    // the component gave nothing: the file dialog follows (cancelled)
    const char* box;    // the start of the one box shown, if any
  } cases[] = {{"a local copy", 1, "C:\\PW\\copy.opt", false, "FromStore", false, nullptr},
               {"a damaged copy", 1, "C:\\PW\\copy.opt", true, "Auto", false, "C:\\PW\\copy.opt is damaged: "},
               {"nothing chosen", 0, "", false, "Auto", true, nullptr},
               {"a missing file", 1, "C:\\PW\\gone.opt", false, "Auto", true, "Cannot find C:\\PW\\gone.opt."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // copy.opt is written again in each case, because a case that gives it to the sheet leaves it
    // deleted.
    WriteTemplateFile("C:\\PW\\copy.opt", fetched);
    if (c.damaged) {
      std::vector<BYTE> bytes = FileBytes("C:\\PW\\copy.opt");
      bytes.resize(bytes.size() - 3);
      plat::WriteWholeFile("C:\\PW\\copy.opt", bytes.data(), bytes.size());
    }
    // Deleting the double's registry key clears what it recorded, so the SeenMode and SeenSize
    // values read later come from this case alone.
    RegDeleteTree(HKEY_CURRENT_USER, gridora::testing::kPickerDoubleKey);
    gridora::testing::SetPickerAnswer(c.result, c.answer);
    plat::ClearMessageBoxes();
    std::vector<plat::UserAction> actions = {plat::ExpectNested(plat::MenuExpectation(kLoadFromFileCommand))};
    // When the component gives nothing usable (result 0, or a file that is not there), the
    // ordinary file dialog follows and answers with no file.
    if (c.fileDialog) actions.push_back(plat::ExpectNested(plat::FileExpectation("")));
    actions.push_back(Click(kTemplateButtonId));
    actions.push_back(Call([&](CDialog&) {
      EXPECT_EQ(Text(*Sheet().GetPage(0), kBorderThin), c.shown);
      // Only the case that read the component's copy shows "FromStore", and only that case clears
      // the automatic box.
      const bool read = std::string(c.shown) == "FromStore";
      EXPECT_EQ(Sheet().GetPage(4)->IsDlgButtonChecked(272), read ? BST_UNCHECKED : BST_CHECKED);
    }));
    actions.push_back(Click(IDCANCEL));
    RunSheet(kFuncStateCreate, std::move(actions), "Options", "Options - auto.opt");
    // The component is asked in mode 2 with a 260-character buffer, whatever it then answers.
    EXPECT_EQ(gridora::testing::PickerSeen("SeenMode"), 2u);
    EXPECT_EQ(gridora::testing::PickerSeen("SeenSize"), 260u);
    // copy.opt remains exactly in the cases where it was never given, that is, those where the
    // file dialog followed. Once given, it is deleted whether or not it could be read.
    EXPECT_EQ(PathFileExists("C:\\PW\\copy.opt") != FALSE, c.fileDialog);
    ASSERT_EQ(Boxes().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(Boxes()[0].rfind(c.box, 0), 0u) << Boxes()[0];
    }
  }
}

}  // namespace
