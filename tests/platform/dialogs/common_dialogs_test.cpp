// The file dialog and the folder browser as the user driver sees and answers
// them; item lists handed out and freed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "platform/win/shell_browse.h"
#include "tests/support/machine_fixture.h"

namespace {

// Name and pattern pairs are split by "|" and the list ends with "||". The driver is expected to
// see two pairs.
constexpr const char* kFilter = "Gridora Options Files (*.opt)|*.opt|All Files (*.*)|*.*||";

// Records what the dialogs showed, then answers as the scripted user.
class SeeingDriver : public plat::ScriptedUserDriver {
 public:
  // Hold the last dialog of each kind. Each new dialog overwrites them.
  plat::FileDialogRecord file;
  plat::FolderDialogRecord folder;
  // Copies what was shown, then lets the scripted answer decide the result.
  bool AnswerFileDialog(const plat::FileDialogRecord& dialog, std::string* path) override {
    file = dialog;
    return ScriptedUserDriver::AnswerFileDialog(dialog, path);
  }
  bool AnswerFolderDialog(const plat::FolderDialogRecord& dialog, std::string* path) override {
    folder = dialog;
    return ScriptedUserDriver::AnswerFolderDialog(dialog, path);
  }
};

class CommonDialogsTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    driver_ = std::make_shared<SeeingDriver>();
    // A new driver for each test keeps queued expectations from carrying over.
    plat::SetUserDriver(driver_);
  }
  std::shared_ptr<SeeingDriver> driver_;
};

TEST_F(CommonDialogsTest, TheDriverSeesTheFileDialogAsMade) {
  driver_->ExpectModal(plat::FileExpectation("C:\\t\\a.txt"));
  // FALSE makes a save dialog, so the driver is expected to see open false and the title "Save
  // As".
  CFileDialog dialog(FALSE, "opt", "Untitled", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
  dialog.m_ofn.lpstrInitialDir = "C:\\templates";
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(driver_->file.open);
  EXPECT_EQ(driver_->file.title, "Save As");
  EXPECT_EQ(driver_->file.fileName, "Untitled");
  EXPECT_EQ(driver_->file.initialFolder, "C:\\templates");
  EXPECT_EQ(driver_->file.defaultExtension, "opt");
  using Filter = std::pair<std::string, std::string>;
  EXPECT_EQ(driver_->file.filters,
            (std::vector<Filter>{{"Gridora Options Files (*.opt)", "*.opt"}, {"All Files (*.*)", "*.*"}}));
  // The chosen name already has the extension "txt", so the default "opt" is not added.
  EXPECT_EQ(dialog.GetPathName(), "C:\\t\\a.txt");  // an extension given is kept
  EXPECT_EQ(dialog.GetFileName(), "a.txt");
  EXPECT_EQ(dialog.GetFileTitle(), "a");
  EXPECT_EQ(dialog.GetFileExt(), "txt");
  EXPECT_EQ(dialog.GetFolderPath(), "C:\\t");
}

TEST_F(CommonDialogsTest, ReplacingAFileIsAskedAndNoChoosesAgain) {
  ASSERT_TRUE(plat::WriteWholeFile("C:\\old.opt", "x", 1));
  // The default extension turns "C:\old" into C:\old.opt, which exists, so the overwrite question
  // comes next. IDNO returns to the file dialog, where an empty answer cancels.
  driver_->ExpectModal(plat::FileExpectation("C:\\old"));
  driver_->ExpectModal(plat::BoxExpectation(IDNO, "old.opt already exists."));
  driver_->ExpectModal(plat::FileExpectation(""));  // then cancels
  CFileDialog dialog(FALSE, "opt", nullptr, OFN_OVERWRITEPROMPT, kFilter);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(plat::MessageBoxes().back().type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  // Verify is expected not to throw once all three queued answers have been used.
  EXPECT_NO_THROW(driver_->Verify());

  driver_->ExpectModal(plat::FileExpectation("C:\\old.opt"));
  driver_->ExpectModal(plat::BoxExpectation(IDYES));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  CFileDialog open(TRUE, "opt", nullptr, OFN_OVERWRITEPROMPT, kFilter);
  driver_->ExpectModal(plat::FileExpectation("C:\\old.opt"));  // an open dialog never asks
  EXPECT_EQ(open.DoModal(), IDOK);
  EXPECT_NO_THROW(driver_->Verify());
}

// When the browser starts, it selects the path passed through lParam, with TRUE marking data as a
// path string. This is why the driver sees "C:\drawings" as the start folder.
int CALLBACK_StartIn(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED) SendMessage(hwnd, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

TEST_F(CommonDialogsTest, TheFolderBrowserStartsWhereTheCallbackSaysAndItsListIsFreed) {
  plat::Expectation choice{plat::ExpectationKind::FolderDialog};
  choice.path = "C:\\pictures\\";
  driver_->ExpectModal(choice);
  // Filled beforehand so the test can see the browser overwrite it with the chosen folder's
  // display name.
  char name[MAX_PATH] = "untouched";
  BROWSEINFO info;
  info.lpszTitle = "Pictures folder";
  info.pszDisplayName = name;
  info.lpfn = CALLBACK_StartIn;
  info.lParam = reinterpret_cast<LPARAM>("C:\\drawings");
  // Item lists are counted while they live, so the count checks that the returned list is released
  // by CoTaskMemFree.
  const std::size_t before = plat::LiveItemIdLists();
  PIDLIST_ABSOLUTE list = SHBrowseForFolder(&info);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(driver_->folder.startFolder, "C:\\drawings");
  EXPECT_EQ(driver_->folder.title, "Pictures folder");
  EXPECT_STREQ(name, "pictures");
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(list, path));
  EXPECT_STREQ(path, "C:\\pictures\\");
  EXPECT_EQ(plat::LiveItemIdLists(), before + 1);
  CoTaskMemFree(list);
  EXPECT_EQ(plat::LiveItemIdLists(), before);

  // The last field set to true makes the browser return null, and no list is counted.
  driver_->ExpectModal(plat::Expectation{plat::ExpectationKind::FolderDialog, "", {}, true});
  EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
  EXPECT_EQ(plat::LiveItemIdLists(), before);
  EXPECT_EQ(FindWindow(nullptr, "Browse For Folder"), nullptr);  // the browser window is gone
}

}  // namespace
