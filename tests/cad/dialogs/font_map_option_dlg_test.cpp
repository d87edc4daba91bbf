// The font map manager: adding and removing fonts, font map files through
// the file dialog and through the document-management component (a double
// installed under the component's file name).
#include "cad/dialogs/font_map_option_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cad/dialogs/font_map_dialogs.h"
#include "platform/dialogs/combo_box.h"
#include "platform/win/drives.h"
#include "platform/win/font_families.h"
#include "platform/win/registry.h"
#include "tests/support/font_map_dialog_fixture.h"
#include "tests/support/picker_double.h"

namespace {

using plat::BoxExpectation;
using plat::Call;
using plat::Click;
using gridora::testing::PickerSeen;
using gridora::testing::SetPickerAnswer;

class FontMapOptionDlgTest : public gridora::testing::FontMapDialogTest {
 protected:
  // Chooses Tahoma Bold mapped to `display` and presses "&Add".
  static std::vector<plat::UserAction> AddTahomaBold(const char* display) {
    return {plat::Pick(kFaceNameId, "Tahoma"), plat::Pick(kFaceStyleId, "Bold"), plat::Type(kMsFontId, display),
            Click(kAddId)};
  }
  static std::vector<plat::UserAction> Joined(std::vector<plat::UserAction> first, std::vector<plat::UserAction> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  }
};

// The items of a combo box and its text, "item|item|...=text".
std::string ComboView(CDialog& dialog, int id) {
  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  std::string view;
  for (int i = 0; i < combo->GetCount(); ++i) {
    std::string item;
    combo->GetLBText(i, item);
    view += (i ? "|" : "") + item;
  }
  std::string text;
  combo->GetWindowText(text);
  return view + "=" + text;
}

// Installed families come once each however many character sets they have
// (names compared without regard to case), Arial chosen; the styles in their
// order; the design file's fonts in both font lists.
TEST_F(FontMapOptionDlgTest, TheFontListsOfANewManager) {
  plat::SetInstalledFonts({{"Tahoma", {ANSI_CHARSET}},
                           {"Arial", {ANSI_CHARSET, GREEK_CHARSET, TURKISH_CHARSET}},
                           {"ARIAL", {BALTIC_CHARSET}}});
  CFontMapOptionDlg dialog;
  Run(dialog, kFontMapOptionDialogTemplate, {Call([&](CDialog& shown) {
        EXPECT_EQ(ComboView(shown, kFaceNameId), "Arial|Tahoma=Arial");
        EXPECT_EQ(ComboView(shown, kFaceStyleId), "Regular|Italic|Bold|Bold Italic=Regular");
        const std::string msFonts = ComboView(shown, kMsFontId);
        EXPECT_NE(msFonts.find("*Active Font*"), std::string::npos) << msFonts;
        EXPECT_NE(msFonts.find("(TrueType) Verdana"), std::string::npos) << msFonts;
        EXPECT_EQ(msFonts.substr(msFonts.find('=')), "=(DGN) STANDARD");  // the active font
        const std::string sameFonts = ComboView(shown, kSameFontId);
        EXPECT_EQ(sameFonts.substr(0, sameFonts.find('=')), msFonts.substr(0, msFonts.find('=')));
        EXPECT_EQ(sameFonts.substr(sameFonts.find('=')), "=*Active Font*");
      })});
}

TEST_F(FontMapOptionDlgTest, AddAsksBeforeReplacingAndCancelKeepsWhatWasWritten) {
  CFontMapOptionDlg dialog;
  Run(dialog, kFontMapOptionDialogTemplate,
      Joined(Joined(AddTahomaBold("(TrueType) Verdana"),
                    Joined({plat::ExpectNested(BoxExpectation(IDNO, "already contains"))},
                           AddTahomaBold("(TrueType) Arial"))),
             Joined({Call([&](CDialog& shown) {
                       EXPECT_EQ(Rows(shown).back(), "Tahoma|Bold|(TrueType) Verdana");  // No changed nothing
                       EXPECT_EQ(MapValue("Tahoma*Bold"), "(TrueType) Verdana");
                     }),
                     plat::ExpectNested(BoxExpectation(IDYES, "already contains"))},
                    AddTahomaBold("(TrueType) Calibri"))));
  EXPECT_EQ(MapValue("Tahoma*Bold"), "(TrueType) Calibri");  // Escape undoes nothing
}

TEST_F(FontMapOptionDlgTest, AddRefusesBadNamesAndRemoveNeedsASelection) {
  CFontMapOptionDlg dialog;
  Run(dialog, kFontMapOptionDialogTemplate,
      {plat::Type(kMsFontId, ""), plat::ExpectNested(BoxExpectation(IDOK, "Invalid text style.")), Click(kAddId),
       plat::ExpectNested(BoxExpectation(IDYES, "remove")), Click(kRemoveId), Call([&](CDialog& shown) {
         EXPECT_EQ(Rows(shown).size(), 1u);  // nothing selected: nothing removed
       }),
       plat::SelectRowsAction(fontmap_dialogs::kMapListId, {0}), plat::ExpectNested(BoxExpectation(IDYES, "remove")),
       Click(kRemoveId), Call([&](CDialog& shown) { EXPECT_TRUE(Rows(shown).empty()); })});
  EXPECT_EQ(BoxTexts().front(), "Invalid text style.");
  EXPECT_EQ(MapValue("Arial*Bold"), "<none>");
}

TEST_F(FontMapOptionDlgTest, FilesGoThroughTheRememberedFolder) {
  SetOptionsRegistryRoot();
  CRegistry::SetString(kMainSection, "FontMapDlgInitFolder", "C:\\Maps\\");
  ASSERT_TRUE(CreateDirectory("C:\\Out", nullptr));
  CFontMapOptionDlg dialog;
  Run(dialog, kFontMapOptionDialogTemplate,
      {plat::Type(fontmap_dialogs::kWidthFactorId, "1.5"),
       plat::ExpectNested(plat::FileExpectation("C:\\Out\\saved.gfm")), Click(kSaveToFileId),
       plat::ExpectNested(plat::FileExpectation(kGoodFile)), Click(kLoadFromFileId),
       Call([&](CDialog& shown) {
         EXPECT_EQ(Rows(shown), std::vector<std::string>{"Arial|Bold|(TrueType) Calibri"});
       })});
  ASSERT_EQ(user_->fileDialogs.size(), 2u);
  EXPECT_FALSE(user_->fileDialogs[0].open);
  EXPECT_EQ(user_->fileDialogs[0].initialFolder, "C:\\Maps\\");
  EXPECT_EQ(user_->fileDialogs[0].fileName, "Untitled");
  EXPECT_EQ(user_->fileDialogs[1].initialFolder, "C:\\Out\\");  // remembered from the save
  EXPECT_EQ(MainText("FontMapDlgInitFolder"), "C:\\Maps\\");    // then from the load
  ExcelFontMapArray saved;
  ASSERT_EQ(saved.LoadFromFile("C:\\Out\\saved.gfm", nullptr), 1);
  EXPECT_EQ(saved.widthFactorText, "1.5");
  EXPECT_EQ(saved.GetSize(), 1);
  EXPECT_EQ(MapValue("Arial*Bold"), "(TrueType) Calibri");  // the loaded map is written
}

// The component's load against a double: each case sets GridoraPWPath (null:
// none), what is at that path, and the double's answer.
class ComponentLoadTest : public gridora::testing::FontMapDialogTest {
 protected:
  static void SetComponentPath(const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "GridoraPWPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                  static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(key);
  }
  // Installs a built module under the component's name in `folder` on C:.
  void Install(const char* module, const char* folder) {
    gridora::testing::InstallAsComponent(module, DriveC() / folder);
  }
  // Copies the good map to a fetched local file and answers with it.
  void FetchGood(const char* name) {
    std::filesystem::copy_file(DriveC() / "Maps" / "good.gfm", DriveC() / "Maps" / name,
                               std::filesystem::copy_options::overwrite_existing);
    SetPickerAnswer(1, std::string("C:\\Maps\\") + name);
  }
  int LoadThroughComponent() {
    int result = -1;
    CFontMapOptionDlg dialog;
    Run(dialog, kFontMapOptionDialogTemplate, {Call([&](CDialog& shown) {
          result = static_cast<CFontMapOptionDlg&>(shown).LoadFontMapFromProjectWise();
          rows_ = Rows(shown);
        })});
    return result;
  }

  // The load's own boxes have the short caption (the file loader's keep the
  // product's); those about the component itself the information icon.
  static void ExpectCaptions() {
    for (const plat::MessageBoxRecord& box : plat::MessageBoxes()) {
      SCOPED_TRACE(box.text);
      if (box.text.rfind("Invalid font map file", 0) == 0) continue;
      EXPECT_EQ(box.caption, "Gridora");
      if (box.text.find("GridoraPW.dll") != std::string::npos) {
        EXPECT_EQ(box.type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
      }
    }
  }

  std::vector<std::string> rows_;
};

TEST_F(ComponentLoadTest, EveryWayItFailsGivesZero) {
  EXPECT_EQ(LoadThroughComponent(), 0);  // no value
  EXPECT_TRUE(BoxTexts().empty());
  SetComponentPath("C:\\PW\\GridoraPW.dll");
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_EQ(BoxTexts().back(), "Cannot find C:\\PW\\GridoraPW.dll.");
  ASSERT_TRUE(CreateDirectory("C:\\PW", nullptr));
  const char text[] = "no library";
  ASSERT_TRUE(plat::WriteWholeFile("C:\\PW\\GridoraPW.dll", text, sizeof text));
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_EQ(BoxTexts().back(), "Failed to Load C:\\PW\\GridoraPW.dll: 193.");
  ExpectCaptions();
  Install("module_probe", "PW");  // a library without the export
  plat::ClearMessageBoxes();
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ComponentLoadTest, TheDoublesAnswers) {
  Install("pw_picker_double", "Double");
  SetComponentPath("C:\\Double");  // a folder still finds the file in it
  SetPickerAnswer(0, "");
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_EQ(PickerSeen("SeenMode"), 2u);
  EXPECT_EQ(PickerSeen("SeenSize"), 260u);
  SetComponentPath("C:\\Double\\GridoraPW.dll");
  SetPickerAnswer(1, "");
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_EQ(BoxTexts().back(), "Cannot find .");
  SetPickerAnswer(1, "C:\\Maps\\fetched-missing.gfm");
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_EQ(BoxTexts().back(), "Cannot find C:\\Maps\\fetched-missing.gfm.");
  SetPickerAnswer(1, kDamagedFile);
  EXPECT_EQ(LoadThroughComponent(), 0);
  EXPECT_FALSE(PathFileExists(kDamagedFile));  // deleted although it did not load
  ExpectCaptions();
  FetchGood("fetched.gfm");
  EXPECT_EQ(LoadThroughComponent(), 1);
  EXPECT_EQ(rows_, std::vector<std::string>{"Arial|Bold|(TrueType) Calibri"});
  EXPECT_FALSE(PathFileExists("C:\\Maps\\fetched.gfm"));
  EXPECT_EQ(MapValue("Arial*Bold"), "(TrueType) Calibri");
}

TEST_F(ComponentLoadTest, ALoadedMapEndsTheLoadButton) {
  Install("pw_picker_double", "Double");
  SetComponentPath("C:\\Double\\GridoraPW.dll");
  FetchGood("fetched.gfm");
  CFontMapOptionDlg dialog;
  Run(dialog, kFontMapOptionDialogTemplate, {Click(kLoadFromFileId)});  // no file dialog expected
  EXPECT_TRUE(user_->fileDialogs.empty());
  EXPECT_EQ(MapValue("Arial*Bold"), "(TrueType) Calibri");
}

}  // namespace
