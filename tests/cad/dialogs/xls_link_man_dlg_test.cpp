// The link manager's dialog driven as the user drives it: the list, the
// fields, re-pointing, folder replacement, breaking and browsing.
#include "cad/dialogs/xls_link_man_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/app/link_collection.h"
#include "platform/cad/selection.h"
#include "platform/win/registry.h"
#include "tests/support/link_manager_fixture.h"

namespace {

using gridora::testing::LinkManagerTest;
using gridora::testing::MakeLink;
using plat::BoxExpectation;
using plat::Call;
using plat::Click;
using plat::ExpectNested;
using plat::Key;
using plat::SelectRowsAction;
using plat::Type;

constexpr char kCaption[] = "Velmora Gridora for Power Products V8i";

plat::UserAction See(int control, std::string text) {
  plat::UserAction action{plat::UserActionKind::ReadText, control};
  action.text = std::move(text);
  return action;
}

plat::Expectation FolderChoice(std::string path) {
  plat::Expectation expectation;
  expectation.kind = plat::ExpectationKind::FolderDialog;
  expectation.path = std::move(path);
  return expectation;
}

class LinkManagerDialogTest : public LinkManagerTest {
 protected:
  // Shows the dialog over `links`, does the actions, then closes it.
  void Run(const CXlsLinkMan& links, std::vector<plat::UserAction> actions) {
    // This last action runs after the caller's actions and while the dialog is still open. It
    // copies every row's columns into rows_ and the dialog's links into kept_, so the tests can
    // check them once IDOK has closed the dialog.
    actions.push_back(Call([this](CDialog& shown) {
      auto& dialog = static_cast<CXlsLinkManDlg&>(shown);
      // rows_ is cleared first, so a test that calls Run several times sees only the rows of the
      // last dialog.
      rows_.clear();
      auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(kLinkListId));
      for (int row = 0; row < list->GetItemCount(); ++row) {
        std::string text;
        // Each row becomes its four columns joined by bars, file name first and folder last. For
        // example, C:\Books\Sub\cost.xlsx on sheet Costs becomes
        // "cost.xlsx|Costs|$A$1:$B$2|C:\Books\Sub\", with the folder keeping its trailing
        // backslash.
        for (int column = 0; column < 4; ++column) text += (column ? "|" : "") + list->GetItemText(row, column);
        rows_.push_back(text);
      }
      kept_ = dialog.Links();
    }));
    actions.push_back(Click(IDOK));
    // The whole script, ending in the IDOK click, is registered before DoModal is called, because
    // DoModal does not return until that click ends the modal loop.
    user_->ExpectModal(plat::DialogExpectation(kLinkManagerDialogTemplate, std::move(actions)));
    CXlsLinkManDlg dialog(links);
    dialog.DoModal();
    // Verify is called only after DoModal has returned, so every scripted action and nested box
    // has had its turn.
    user_->Verify();
  }
  // Builds the collection the dialog lists from table file positions, in the order given. The
  // tests expect the rows in that same order.
  static CXlsLinkMan LinksOf(std::initializer_list<UInt32> tables) {
    CXlsLinkMan links;
    for (const UInt32 filePos : tables) AddTableLink(links, filePos);
    return links;
  }
  // rows_ and kept_ hold only what the last Run saw. The stored tables are what carries state from
  // one Run to the next in the same test.
  std::vector<std::string> rows_;
  CXlsLinkMan kept_;
};

// Picking no row leaves the workbook field empty. Selecting row 1 fills all three fields from that
// row's own link, not from the first row.
TEST_F(LinkManagerDialogTest, RowsShowTheLinksAndAPickedRowFillsTheFields) {
  const UInt32 a = AddLinkageTable(MakeLink("C:\\Books\\Sub\\cost.xlsx", "Costs", "$A$1:$B$2"));
  const UInt32 b = AddRecordTable(MakeLink("D:\\plan.xlsx", "Plan", "Area"));
  Run(LinksOf({a, b}), {See(kLinkWorkbookId, ""), SelectRowsAction(kLinkListId, {1}),
                        See(kLinkWorkbookId, "D:\\plan.xlsx"), See(kLinkSheetId, "Plan"),
                        See(kLinkSelectionId, "Area")});
  // The folder column keeps the sub folder, so "C:\Books\Sub\" is split from "cost.xlsx" at the
  // last backslash.
  EXPECT_EQ(rows_, (std::vector<std::string>{"cost.xlsx|Costs|$A$1:$B$2|C:\\Books\\Sub\\", "plan.xlsx|Plan|Area|D:\\"}));
  EXPECT_TRUE(BoxTexts().empty());
}

// Each case opens a fresh dialog on the same linkage table. Update must raise exactly one box,
// naming the first check that fails, and leave the stored link unchanged. In the "no row" case the
// typed fields are valid, so the box can only come from the missing selection.
TEST_F(LinkManagerDialogTest, UpdateChecksItsFieldsFirst) {
  const UInt32 a = AddLinkageTable(MakeLink("C:\\Books\\cost.xlsx", "Costs", "A1"));
  struct Case {
    const char* name;
    std::vector<plat::UserAction> actions;
    const char* box;
  };
  const Case cases[] = {
      {"no row", {Type(kLinkWorkbookId, "C:\\x.xlsx"), Type(kLinkSheetId, "S")}, "You must select a link first."},
      {"no workbook", {SelectRowsAction(kLinkListId, {0}), Type(kLinkWorkbookId, "")}, "You must enter a valid workbook path."},
      {"no sheet", {SelectRowsAction(kLinkListId, {0}), Type(kLinkSheetId, "")}, "You must enter a valid worksheet name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes are cleared for each case, so the size check below counts only this case's box.
    plat::ClearMessageBoxes();
    // The actions are copied because cases is const, and the Update click has to be appended after
    // the case's own actions.
    std::vector<plat::UserAction> actions = c.actions;
    actions.push_back(Click(kLinkUpdateId));
    Run(LinksOf({a}), actions);
    ASSERT_EQ(plat::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::MessageBoxes()[0].text, c.box);
    EXPECT_EQ(plat::MessageBoxes()[0].caption, kCaption);
    EXPECT_EQ(Describe(LinkAt(a)), "C:\\Books\\cost.xlsx|Costs|A1");
  }
}

TEST_F(LinkManagerDialogTest, UpdateRepointsTheRowAndItsTables) {
  const UInt32 a = AddLinkageTable(MakeLink("C:\\Books\\cost.xlsx", "Costs", "A1"));
  const UInt32 b = AddLinkageTable(MakeLink("C:\\Books\\plan.xlsx", "Plan", "A1"));
  // Unchanged but for letter case: nothing happens, nothing is shown.
  Run(LinksOf({a, b}), {SelectRowsAction(kLinkListId, {0}), Type(kLinkWorkbookId, "c:\\BOOKS\\COST.xlsx"),
                        Click(kLinkUpdateId), See(kLinkWorkbookId, "c:\\BOOKS\\COST.xlsx")});
  EXPECT_EQ(LinkageAt(a, 4), "C:\\Books\\cost.xlsx");
  EXPECT_TRUE(BoxTexts().empty());

  // The second run re-points row 0 to a new folder and empties the selection. After Update, the
  // fields are cleared and row 0 shows an empty selection column.
  Run(LinksOf({a, b}), {SelectRowsAction(kLinkListId, {0}), Type(kLinkWorkbookId, "E:\\New\\cost.xlsx"),
                        Type(kLinkSelectionId, ""), Click(kLinkUpdateId), See(kLinkWorkbookId, ""),
                        See(kLinkSheetId, "")});
  EXPECT_EQ(rows_, (std::vector<std::string>{"cost.xlsx|Costs||E:\\New\\", "plan.xlsx|Plan|A1|C:\\Books\\"}));
  EXPECT_EQ(Describe(LinkAt(a)), "E:\\New\\cost.xlsx|Costs|");

  // Re-pointed to a link another row shows: that row stays, alone.
  Run(LinksOf({a, b}), {SelectRowsAction(kLinkListId, {0}), Type(kLinkWorkbookId, "C:\\Books\\plan.xlsx"),
                        Type(kLinkSheetId, "Plan"), Type(kLinkSelectionId, "A1"), Click(kLinkUpdateId)});
  // Row a is re-pointed to exactly b's link, so the list keeps a single row for that link and no
  // box is raised.
  EXPECT_EQ(rows_, std::vector<std::string>{"plan.xlsx|Plan|A1|C:\\Books\\"});
  EXPECT_EQ(Describe(LinkAt(a)), "C:\\Books\\plan.xlsx|Plan|A1");
  EXPECT_TRUE(BoxTexts().empty());
}

// A row acts on the link it was made from, whatever its columns show: links
// that no folder and file name put back together are re-pointed and broken
// as they are stored.
TEST_F(LinkManagerDialogTest, UpdateAndBreakActOnTheStoredLinkOfTheRow) {
  // The folder is 3 + 245 + 1 = 249 characters; adding "costs.xlsx" (10) gives the 259 quoted
  // below.
  const std::string longFolder = "C:\\" + std::string(245, 'f') + "\\";
  // A web address, a store-qualified name, a relative path and the longest local path. None of
  // these is rebuilt from the folder and file columns.
  const xlslinkinfo links[] = {
      MakeLink("https://files.example/books/costs.xlsx", "Costs", "A1:D8"),
      MakeLink("store.example:Projects*{6F1C2B0A-1D2E-4F50-8A9B-0C1D2E3F4A5B}", "Costs", "A1:D8"),
      MakeLink("../books/costs.xlsx", "Costs", "A1:D8"),
      MakeLink(longFolder + "costs.xlsx", "Costs", "A1:D8"),  // 259 characters, the longest a linkage keeps
  };
  for (const xlslinkinfo& link : links) {
    SCOPED_TRACE(link.workbookPath);
    // A fresh pair of tables for each link. The other table's link is unrelated and must survive
    // the break.
    const UInt32 table = AddLinkageTable(link);
    const UInt32 other = AddLinkageTable(MakeLink("C:\\Books\\plan.xlsx", "Plan", "A1"));
    // The workbook field must show the stored text verbatim. Only the selection is retyped, so
    // Update has to re-point using the stored path as it is.
    Run(LinksOf({table, other}), {SelectRowsAction(kLinkListId, {0}), See(kLinkWorkbookId, link.workbookPath),
                                  Type(kLinkSelectionId, "B2:C3"), Click(kLinkUpdateId)});
    EXPECT_EQ(Describe(LinkAt(table)), link.workbookPath + "|Costs|B2:C3");
    ASSERT_EQ(rows_.size(), 2u);
    // Only the sheet and selection columns are checked. How such paths split into file and folder
    // columns is left open.
    EXPECT_NE(rows_.front().find("|Costs|B2:C3|"), std::string::npos) << rows_.front();

    Run(LinksOf({table, other}),
        {SelectRowsAction(kLinkListId, {0}), ExpectNested(BoxExpectation(IDYES)), Click(kLinkBreakId)});
    EXPECT_EQ(LinkageAt(table, 4), "<none>");
    EXPECT_EQ(Describe(LinkAt(other)), "C:\\Books\\plan.xlsx|Plan|A1");
    EXPECT_EQ(rows_, std::vector<std::string>{"plan.xlsx|Plan|A1|C:\\Books\\"});
  }
}

// The fields follow the selection however it moves: Update after a move by
// the keyboard re-points the row now selected with that row's own link.
TEST_F(LinkManagerDialogTest, TheFieldsFollowASelectionMovedByTheKeyboard) {
  const UInt32 a = AddLinkageTable(MakeLink("C:\\Books\\cost.xlsx", "Costs", "A1"));
  const UInt32 b = AddLinkageTable(MakeLink("C:\\Books\\plan.xlsx", "Plan", "B2"));
  // VK_DOWN moves the selection from row 0 to row 1. The fields must then show row 1's link, so
  // the retyped sheet lands on b and a stays as it was.
  Run(LinksOf({a, b}), {SelectRowsAction(kLinkListId, {0}), Key(VK_DOWN), See(kLinkWorkbookId, "C:\\Books\\plan.xlsx"),
                        See(kLinkSheetId, "Plan"), See(kLinkSelectionId, "B2"), Type(kLinkSheetId, "Plan 2"),
                        Click(kLinkUpdateId)});
  EXPECT_EQ(Describe(LinkAt(a)), "C:\\Books\\cost.xlsx|Costs|A1");
  EXPECT_EQ(Describe(LinkAt(b)), "C:\\Books\\plan.xlsx|Plan 2|B2");
  EXPECT_EQ(rows_, (std::vector<std::string>{"cost.xlsx|Costs|A1|C:\\Books\\", "plan.xlsx|Plan 2|B2|C:\\Books\\"}));
}

TEST_F(LinkManagerDialogTest, AnUpdateThatCannotBeStoredSaysSo) {
  const UInt32 a = AddRecordTable(MakeLink("C:\\Books\\cost.xlsx", "Costs", "A1"));
  // 3 + 253 + 5 = 261 characters, longer than the 259-character path above.
  const std::string tooLong = "C:\\" + std::string(253, 'p') + ".xlsx";  // 261 characters
  // A record table here: Update is refused with a box, the record keeps its old path, and the row
  // is unchanged.
  Run(LinksOf({a}), {SelectRowsAction(kLinkListId, {0}), Type(kLinkWorkbookId, tooLong), Click(kLinkUpdateId)});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to update the specified link."});
  EXPECT_EQ(RecordAt(a)->workbookPath, "C:\\Books\\cost.xlsx");
  EXPECT_EQ(rows_, std::vector<std::string>{"cost.xlsx|Costs|A1|C:\\Books\\"});
}

// The added trailing backslash is part of the compared folder; every table
// of the drawing is changed, also one the dialog does not list.
TEST_F(LinkManagerDialogTest, ReplaceChangesEveryTableBelowTheOldFolder) {
  // The lower-case "c:\old\sub" still counts as below "C:\Old\", so the folder comparison ignores
  // letter case.
  const UInt32 inSub = AddLinkageTable(MakeLink("c:\\old\\sub\\book.xlsx", "S", "A1"));
  // "C:\Older\" starts with "C:\Old" but not with "C:\Old\", so this table is left alone.
  const UInt32 older = AddLinkageTable(MakeLink("C:\\Older\\book.xlsx", "S", "A1"));
  const UInt32 record = AddRecordTable(MakeLink("C:\\Old\\r.xlsx", "R", "B2"));
  const UInt32 unlisted = AddLinkageTable(MakeLink("C:\\Old\\u.xlsx", "U", "A1"));
  // 252 characters once D:\New\ replaces C:\Old\ ... and 260 as a linkage.
  const std::string longName = "C:\\Old\\" + std::string(248, 'n') + ".xlsx";
  const UInt32 tooLong = AddLinkageTable(MakeLink(longName, "L", "A1"));
  Run(LinksOf({inSub, older, record}),
      {Type(kLinkOldFolderId, "C:\\Old"), Type(kLinkNewFolderId, "D:\\New\\Longer"),
       ExpectNested(BoxExpectation(IDYES, "does not exist")), Click(kLinkReplaceId)});

  EXPECT_EQ(LinkageAt(inSub, 4), "D:\\New\\Longer\\sub\\book.xlsx");
  EXPECT_EQ(LinkageAt(older, 4), "C:\\Older\\book.xlsx");
  EXPECT_EQ(RecordAt(record)->workbookPath, "D:\\New\\Longer\\r.xlsx");
  // Only the path of the record changes; the sheet, the range and kSavedDate are kept.
  EXPECT_EQ((TableLinkRecord{RecordAt(record)->workbookPath, "R", "B2", kSavedDate}), *RecordAt(record));
  EXPECT_EQ(LinkageAt(unlisted, 4), "D:\\New\\Longer\\u.xlsx");
  EXPECT_EQ(LinkageAt(tooLong, 4), longName);  // left as it was, never cut
  EXPECT_EQ(rows_, (std::vector<std::string>{"book.xlsx|S|A1|D:\\New\\Longer\\sub\\", "book.xlsx|S|A1|C:\\Older\\",
                                             "r.xlsx|R|B2|D:\\New\\Longer\\"}));
  // Three tables are replaced: inSub, record and unlisted. older is not below the folder, and the
  // long one is skipped.
  EXPECT_EQ(BoxTexts().back(), "Succeed to replace C:\\Old\\ with D:\\New\\Longer\\. Replaced 3 tables. Skipped 1 "
                               "table whose new path would not fit.");
}

// The reader refuses a damaged record first (with its box): that table is
// passed over and the others are still replaced.
TEST_F(LinkManagerDialogTest, ADamagedRecordIsPassedOverByTheReplacement) {
  // A record table built from raw zeroed bytes with its workbook path given separately; the reader
  // refuses it.
  const UInt32 damaged = AddRecordTable(std::vector<std::uint8_t>(2090, 0), "C:\\Old\\d.xlsx");
  const UInt32 good = AddLinkageTable(MakeLink("C:\\Old\\g.xlsx", "S", "A1"));
  // C:\New is created so that no missing-folder question is asked and no nested box has to be
  // queued.
  std::filesystem::create_directories(DriveC() / "New");
  // An empty collection: the replacement still reaches tables that the dialog does not list.
  Run(CXlsLinkMan(), {Type(kLinkOldFolderId, "C:\\Old"), Type(kLinkNewFolderId, "C:\\New"), Click(kLinkReplaceId)});
  MSElement element;
  // The element is read only to get its id, which the host's box quotes.
  ASSERT_EQ(mdlElement_read(&element, mdlModelRef_getActive(), damaged), SUCCESS);
  EXPECT_EQ(HostBoxes(), std::vector<std::string>{"The link information corrupted. Element Id: " +
                                                  std::to_string(mdlElement_getID(&element)) + "."});
  EXPECT_EQ(LinkageAt(damaged, 4), "C:\\Old\\d.xlsx");
  EXPECT_EQ(LinkageAt(good, 4), "C:\\New\\g.xlsx");
  // Only the good table is counted, and the damaged one keeps its path.
  EXPECT_EQ(BoxTexts().back(), "Succeed to replace C:\\Old\\ with C:\\New\\. Replaced 1 table.");
}

// A replacement that changed no table says so rather than that it succeeded.
TEST_F(LinkManagerDialogTest, AReplacementOfNoTableSaysNothingWasReplaced) {
  const UInt32 elsewhere = AddLinkageTable(MakeLink("Z:\\Books\\Old\\book.xlsx", "S", "A1"));
  const std::string longName = "C:\\Old\\" + std::string(248, 'n') + ".xlsx";
  std::filesystem::create_directories(DriveC() / "New" / "Longer");
  Run(CXlsLinkMan(), {Type(kLinkOldFolderId, "C:\\Books\\Old"), Type(kLinkNewFolderId, "C:\\New"), Click(kLinkReplaceId)});
  EXPECT_EQ(LinkageAt(elsewhere, 4), "Z:\\Books\\Old\\book.xlsx");
  // No table matched and none was skipped, so the box names the old folder instead of reporting
  // success.
  EXPECT_EQ(BoxTexts().back(), "Nothing was replaced: no table links to a workbook below C:\\Books\\Old\\.");
  AddLinkageTable(MakeLink(longName, "L", "A1"));
  Run(CXlsLinkMan(),
      {Type(kLinkOldFolderId, "C:\\Old"), Type(kLinkNewFolderId, "C:\\New\\Longer"), Click(kLinkReplaceId)});
  EXPECT_EQ(BoxTexts().back(), "Nothing was replaced. Skipped 1 table whose new path would not fit.");
}

// Each case must raise exactly one box and leave the stored path unchanged. A UNC share and the
// relative "New" both lack a drive and are refused as invalid. The missing folder is asked about,
// and No cancels the replacement.
TEST_F(LinkManagerDialogTest, ReplaceRefusesFoldersWithoutDriveAndAsksForAMissingOne) {
  const UInt32 a = AddLinkageTable(MakeLink("C:\\Old\\book.xlsx", "S", "A1"));
  // C:\New exists, so only the "C:\Missing" case reaches the does-not-exist question.
  std::filesystem::create_directories(DriveC() / "New");
  struct Case {
    const char* name;
    const char* oldFolder;
    const char* newFolder;
    int answer;
    std::string box;
  };
  const std::string invalid = "You must enter a valid folder.";
  const Case cases[] = {
      {"no old folder", "", "C:\\New", IDOK, invalid},
      {"a network folder", "\\\\server\\share", "C:\\New", IDOK, invalid},
      {"a folder without its drive", "C:\\Old", "New", IDOK, invalid},
      {"a missing folder, No", "C:\\Old", "C:\\Missing", IDNO,
       "The new folder does not exist. Are you sure you want to replace the old folder with this new folder?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes are cleared for each case, so BoxTexts holds just this case's one box.
    plat::ClearMessageBoxes();
    Run(LinksOf({a}), {Type(kLinkOldFolderId, c.oldFolder), Type(kLinkNewFolderId, c.newFolder),
                       ExpectNested(BoxExpectation(c.answer)), Click(kLinkReplaceId)});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    EXPECT_EQ(LinkageAt(a, 4), "C:\\Old\\book.xlsx");
  }
}

TEST_F(LinkManagerDialogTest, ABrokenLinkLeavesTheListAndLaterCollections) {
  const UInt32 a = AddRecordTable(MakeLink("C:\\Old\\book.xlsx", "S", "A1"));
  const UInt32 b = AddLinkageTable(MakeLink("C:\\Old\\other.xlsx", "S", "A1"));
  // Break answered No: both rows stay.
  Run(LinksOf({a, b}), {SelectRowsAction(kLinkListId, {0}), ExpectNested(BoxExpectation(IDNO)), Click(kLinkBreakId)});
  EXPECT_EQ(rows_.size(), 2u);
  // No row is selected, so the refusal box comes instead of the question, and the queued Yes
  // answers it.
  Run(LinksOf({a, b}), {ExpectNested(BoxExpectation(IDYES)), Click(kLinkBreakId)});
  EXPECT_EQ(BoxTexts().back(), "You must select a link first.");
  Run(LinksOf({a, b}), {SelectRowsAction(kLinkListId, {0}), ExpectNested(BoxExpectation(IDYES)),
                        Click(kLinkBreakId), See(kLinkWorkbookId, "")});
  EXPECT_EQ(rows_, std::vector<std::string>{"other.xlsx|S|A1|C:\\Old\\"});
  EXPECT_EQ(BoxTexts()[BoxTexts().size() - 1], "Are you sure you want to break this link?");
  EXPECT_TRUE(RecordAt(a));  // the record stays, but the table is no longer linked
  // Both tables are selected in the host, yet collecting the selection finds only b's link. A
  // broken table is not offered again.
  for (const UInt32 filePos : {a, b}) ASSERT_TRUE(plat::cad::SelectElement(filePos, nullptr));
  CXlsLinkMan later;
  CollectSelectedLinks(later);
  ASSERT_EQ(later.GetSize(), 1);
  EXPECT_EQ(later[0].workbookPath, "C:\\Old\\other.xlsx");
}

TEST_F(LinkManagerDialogTest, FolderBrowsersFillTheirFields) {
  // Each Browse button opens a folder dialog whose answer fills its own field. The two answers are
  // queued in the order of the clicks.
  Run(CXlsLinkMan(), {ExpectNested(FolderChoice("C:\\From")), Click(kLinkBrowseOldFolderId),
                      ExpectNested(FolderChoice("D:\\To")), Click(kLinkBrowseNewFolderId),
                      See(kLinkOldFolderId, "C:\\From"), See(kLinkNewFolderId, "D:\\To")});
}

// The workbook browser: the component's picker when it is installed and
// picks something, else the file dialog.
class WorkbookBrowserTest : public LinkManagerDialogTest {
 protected:
  // Copies the picker module into C:\PW and names it under the machine key the dialog reads. The
  // picker's answer goes under the current-user key: FileName is the document it returns. Result
  // is nonzero to pick and 0 to cancel, as the tests below use it.
  void InstallPicker(DWORD result, const std::string& document) {
    std::filesystem::create_directories(DriveC() / "PW");
    std::filesystem::copy_file(std::string(GRIDORA_BIN_DIR) + "/pw_picker_double.so", DriveC() / "PW" / "GridoraPW.dll",
                               std::filesystem::copy_options::overwrite_existing);
    SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", "GridoraPWPath", "C:\\PW\\GridoraPW.dll");
    SetValue(HKEY_CURRENT_USER, "Software\\GridoraTests\\PickerDouble", "FileName", document);
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\GridoraTests\\PickerDouble", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                   &key, nullptr);
    // Result is a REG_DWORD, so it is written here rather than through SetValue, which writes only
    // strings.
    RegSetValueEx(key, "Result", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&result), sizeof result);
    RegCloseKey(key);
  }
  // Creates the key if needed and writes a string whose size counts the terminating NUL.
  static void SetValue(HKEY root, const char* path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }
  // Returns what the picker module stored under SeenSize, or 0 when the key or the value is
  // absent.
  static DWORD SeenSize() {
    HKEY key = nullptr;
    DWORD value = 0, size = sizeof value;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\GridoraTests\\PickerDouble", 0, KEY_QUERY_VALUE, &key) ==
        ERROR_SUCCESS) {
      RegQueryValueEx(key, "SeenSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      RegCloseKey(key);
    }
    return value;
  }
};

TEST_F(WorkbookBrowserTest, WithoutTheComponentTheFileDialogChooses) {
  // No picker path is registered, so the file dialog alone chooses and no box is raised.
  Run(CXlsLinkMan(), {ExpectNested(plat::FileExpectation("C:\\Books\\new.xlsx")), Click(kLinkBrowseWorkbookId),
                      See(kLinkWorkbookId, "C:\\Books\\new.xlsx")});
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(WorkbookBrowserTest, TheComponentsPickerAnswersFirst) {
  InstallPicker(1, "pw:\\\\Store\\Documents\\plan.xlsx");
  // The picker answers with its document, and no file dialog is queued.
  Run(CXlsLinkMan(), {Click(kLinkBrowseWorkbookId), See(kLinkWorkbookId, "pw:\\\\Store\\Documents\\plan.xlsx")});
  EXPECT_EQ(SeenSize(), 520u);
}

TEST_F(WorkbookBrowserTest, CancellingThePickerOpensTheFileDialog) {
  // Result 0 cancels the picker, so the file dialog is opened next.
  InstallPicker(0, "");
  Run(CXlsLinkMan(), {ExpectNested(plat::FileExpectation("C:\\Books\\chosen.xlsx")), Click(kLinkBrowseWorkbookId),
                      See(kLinkWorkbookId, "C:\\Books\\chosen.xlsx")});
}

TEST_F(WorkbookBrowserTest, AMissingComponentIsNamedThenTheFileDialogChooses) {
  // The machine key names a library that was never copied. The dialog names the missing file in a
  // box and then opens the file dialog.
  SetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora", "GridoraPWPath", "C:\\PW\\GridoraPW.dll");
  Run(CXlsLinkMan(), {ExpectNested(plat::FileExpectation("C:\\Books\\chosen.xlsx")), Click(kLinkBrowseWorkbookId)});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot find C:\\PW\\GridoraPW.dll."});
}

}  // namespace
