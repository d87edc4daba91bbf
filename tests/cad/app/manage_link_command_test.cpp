// The link manager command: which tables' links reach the dialog, and the
// drawing-wide folder replacement of a key-in text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/app/acad_func.h"
#include "cad/app/link_collection.h"
#include "cad/dialogs/xls_link_man_dlg.h"
#include "platform/cad/commands.h"
#include "platform/cad/levels.h"
#include "platform/cad/selection.h"
#include "tests/support/link_manager_fixture.h"

namespace {

using gridora::testing::LinkManagerTest;
using gridora::testing::MakeLink;
using plat::cad::OutputKind;

class ManageLinkCommandTest : public LinkManagerTest {
 protected:
  // The selection set outlives the command, so it is freed before the base fixture tears down.
  void TearDown() override {
    mdlSelect_freeAll();
    LinkManagerTest::TearDown();
  }
  // Expects the dialog and keeps the links it was given.
  void ExpectDialog() {
    // The dialog is expected modally once: the Call step copies the links it received into shown_
    // before IDOK closes it, and Verify later checks that it was shown.
    user_->ExpectModal(plat::DialogExpectation(
        kLinkManagerDialogTemplate, {plat::Call([this](CDialog& shown) {
                                       shown_ = static_cast<CXlsLinkManDlg&>(shown).Links();
                                     }),
                                     plat::Click(IDOK)}));
  }
  static std::vector<std::string> Messages() { return plat::cad::TranscriptTexts(OutputKind::Message); }
  // The links the dialog received, read after the command returns.
  CXlsLinkMan shown_;
};

// A selected table of another model shares its position with a table of the
// active model; the active one must not be listed for it.
TEST_F(ManageLinkCommandTest, SelectedTablesOfTheActiveModelFormTheList) {
  // The two tables differ only in the letter case of path, sheet and range and are stored in
  // different ways (linkage and record), yet they form one link that takes the first one's
  // spelling.
  const UInt32 first = AddLinkageTable(MakeLink("C:\\Books\\cost.xlsx", "Costs", "A1"));
  const UInt32 second = AddRecordTable(MakeLink("c:\\books\\COST.XLSX", "costs", "a1"));
  const UInt32 hidden = AddLinkageTable(MakeLink("C:\\Books\\hidden.xlsx", "Costs", "A1"));
  DgnModelRefP library = mdlLevelLibrary_getModelRefEx(nullptr);
  UInt32 other = 0;
  while (other < hidden) other = AddLinkageTable(MakeLink("C:\\Other\\book.xlsx", "S", "A1"), library);
  ASSERT_EQ(other, hidden);
  ASSERT_TRUE(plat::cad::SelectElement(first, nullptr));
  ASSERT_TRUE(plat::cad::SelectElement(other, library));
  ASSERT_TRUE(plat::cad::SelectElement(second, nullptr));
  ExpectDialog();

  CAcadFunc::ManageLink();
  user_->Verify();

  ASSERT_EQ(shown_.GetSize(), 1);
  EXPECT_EQ(shown_[0].workbookPath, "C:\\Books\\cost.xlsx");
  // Both positions are listed under the one link, and the position of the other model's table is
  // not among them.
  EXPECT_EQ(shown_[0].elementPositions.values, (std::vector<DWORD>{first, second}));
  // The command leaves no selection active.
  EXPECT_FALSE(mdlSelect_isActive());
}

TEST_F(ManageLinkCommandTest, WithoutSelectionTheLocatedTableIsAccepted) {
  const UInt32 table = AddRecordTable(MakeLink("C:\\Books\\cost.xlsx", "Costs", "A1"));
  // With nothing selected the command only prompts for a locate; setting the current file position
  // stands for the user identifying the table before the accept.
  CAcadFunc::ManageLink();
  EXPECT_EQ(plat::cad::TranscriptTexts(OutputKind::Prompt).back(), "Identify an Gridora:");
  plat::cad::SetCurrentFilePos(table);
  ExpectDialog();
  EXPECT_EQ(CAcadFunc::ManageLink_Accept(nullptr, 0), 1);
  user_->Verify();
  ASSERT_EQ(shown_.GetSize(), 1);
  EXPECT_EQ(Describe(shown_[0]), "C:\\Books\\cost.xlsx|Costs|A1");
  EXPECT_EQ(shown_[0].elementPositions.values, std::vector<DWORD>{table});
}

TEST_F(ManageLinkCommandTest, ReplaceAllLinkRefusesTextsWithoutTwoFolders) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Null and empty get their own messages. A single folder, either side of the separator left
  // empty, or an empty quoted folder are all reported as an invalid path, and key 4 of the table
  // stays unchanged each time.
  const Case cases[] = {
      {nullptr, "The path is NULL."}, {"", "The path is empty."},   {"C:\\Old", "Invalid path."},
      {"|C:\\New", "Invalid path."},  {"C:\\Old|", "Invalid path."}, {"\"\"|C:\\New", "Invalid path."},
  };
  const UInt32 table = AddLinkageTable(MakeLink("C:\\Old\\book.xlsx", "S", "A1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "null");
    plat::cad::ClearTranscript();
    CAcadFunc::ReplaceAllLink(c.text);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(LinkageAt(table, 4), "C:\\Old\\book.xlsx");
  }
}

// Readers take the record first, so its first field changes with key 4.
TEST_F(ManageLinkCommandTest, ReplaceAllLinkRewritesKeyFourAndTheRecord) {
  const UInt32 inLinkages = AddLinkageTable(MakeLink("C:\\Old\\a.xlsx", "S", "A1"));
  // The record holds the path in lower case while key 4 holds it in upper case; the folder still
  // matches, so letter case is ignored.
  const UInt32 inRecord = AddRecordTable(EncodeTableLinkRecord({"c:\\old\\b.xlsx", "S", "A1", kSavedDate}),
                                         "C:\\Old\\b.xlsx");
  const std::string longName = "C:\\Old\\" + std::string(248, 'n') + ".xlsx";
  // Replacing "C:\Old" with "D:\Newer" makes this path two characters longer, and the change is
  // refused.
  const UInt32 tooLong = AddLinkageTable(MakeLink(longName, "S", "A1"));
  // The old folder is given with its trailing backslash, so "C:\Older\" does not start with it and
  // is left as it is.
  const UInt32 elsewhere = AddLinkageTable(MakeLink("C:\\Older\\c.xlsx", "S", "A1"));

  CAcadFunc::ReplaceAllLink("\"C:\\Old\\\"|\"D:\\Newer\\\"");

  EXPECT_EQ(LinkageAt(inLinkages, 4), "D:\\Newer\\a.xlsx");
  EXPECT_EQ(LinkageAt(inRecord, 4), "D:\\Newer\\b.xlsx");
  EXPECT_EQ(LinkAt(inRecord).workbookPath, "D:\\Newer\\b.xlsx");
  EXPECT_EQ(LinkageAt(tooLong, 4), longName);
  EXPECT_EQ(LinkageAt(elsewhere, 4), "C:\\Older\\c.xlsx");
  // Each report quotes the path as stored, so the record's path appears in lower case; substr(6)
  // drops "C:\Old" and keeps the rest of the long name after the new folder.
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Changed C:\\Old\\a.xlsx to D:\\Newer\\a.xlsx successfully.",
                            "Changed c:\\old\\b.xlsx to D:\\Newer\\b.xlsx successfully.",
                            "Failed to change " + longName + " to D:\\Newer" + longName.substr(6) + ".",
                        }));
}

}  // namespace
