#pragma once
// A machine for the font map dialogs: the user's map in the registry, font
// map files on drive C:, the automatic file's variable, and a scripted user
// who also keeps the file dialogs it was shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/model/fontmap/excel_font_map.h"
#include "cad/model/options/options_registry.h"
#include "common/registry.h"
#include "platform/cad/cfgvar.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/list_ctrl.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "tests/support/machine_fixture.h"

namespace gridora::testing {

// Keeps each file dialog it answers.
class RecordingUser : public plat::ScriptedUserDriver {
 public:
  bool AnswerFileDialog(const plat::FileDialogRecord& dialog, std::string* path) override {
    fileDialogs.push_back(dialog);
    return ScriptedUserDriver::AnswerFileDialog(dialog, path);
  }
  std::vector<plat::FileDialogRecord> fileDialogs;
};

class FontMapDialogTest : public MachineTest {
 public:
  static constexpr const char* kGoodFile = "C:\\Maps\\good.gfm";
  static constexpr const char* kDamagedFile = "C:\\Maps\\damaged.gfm";
  static constexpr const char* kMissingFile = "C:\\Maps\\missing.gfm";

  void SetUp() override {
    MachineTest::SetUp();
    user_ = std::make_shared<RecordingUser>();
    plat::SetUserDriver(user_);
    ASSERT_TRUE(CreateDirectory("C:\\Maps", nullptr));
    SetOptionsRegistryRoot();
    CRegistry::SetString(kFontMapSection, "Arial*Bold", "(TrueType) Verdana");
    CRegistry::SetString(kFontMapSection, "Tahoma*Italic", "(TrueType) Missing Font");
    ExcelFontMapArray file;
    file.AddFont("Arial", true, false);
    file.SetMapping("Arial", "Bold", "(TrueType) Calibri");
    file.widthFactorText = "0.75";
    ASSERT_EQ(file.SaveToFile(kGoodFile), 1);
    const char damaged[] = "not a font map";
    ASSERT_TRUE(plat::WriteWholeFile(kDamagedFile, damaged, sizeof damaged));
  }
  void TearDown() override {
    plat::SetUserDriver(nullptr);
    MachineTest::TearDown();
  }

  static void SetMain(const char* name, int value) {
    SetOptionsRegistryRoot();
    CRegistry::SetInt(kMainSection, name, value);
  }

 protected:
  static std::string MainText(const char* name) {
    SetOptionsRegistryRoot();
    return CRegistry::GetString(kMainSection, name, "<none>");
  }
  static std::string MapValue(const char* name) {
    SetOptionsRegistryRoot();
    return CRegistry::GetString(kFontMapSection, name, "<none>");
  }
  // Runs `dialog` modally: `actions` are done in it, then Escape unless the
  // actions closed it.
  void Run(CDialog& dialog, const char* templateName, std::vector<plat::UserAction> actions, bool escape = true) {
    if (escape) actions.push_back(plat::Key(VK_ESCAPE));
    user_->ExpectModal(plat::DialogExpectation(templateName, std::move(actions)));
    dialog.DoModal();
    user_->Verify();
  }
  // The texts of every message box shown so far.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const plat::MessageBoxRecord& box : plat::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Reads a control's text in the shown dialog (it must equal `text`).
  static plat::UserAction ReadText(int control, std::string text) {
    plat::UserAction action;
    action.kind = plat::UserActionKind::ReadText;
    action.control = control;
    action.text = std::move(text);
    return action;
  }
  static std::string Title(CDialog& dialog) {
    std::string title;
    dialog.GetWindowText(title);
    return title;
  }
  // The rows of the dialog's list, "font|style|display" each.
  static std::vector<std::string> Rows(CDialog& dialog) {
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(244));
    std::vector<std::string> rows;
    for (int row = 0; row < list->GetItemCount(); ++row)
      rows.push_back(list->GetItemText(row, 0) + "|" + list->GetItemText(row, 1) + "|" + list->GetItemText(row, 2));
    return rows;
  }

  std::shared_ptr<RecordingUser> user_;
};

}  // namespace gridora::testing
