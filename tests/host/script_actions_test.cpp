/*
 * Drives script commands through the host session fixture's Run and checks their effect on the
 * simulated CAD host, dialogs, Excel, shell and document store. Run returns an empty string on
 * success, or the script's error text. Finish reports actions told ahead, such as answers, dialog
 * blocks and file choices, that were never used or whose checks failed. Several tests queue an
 * action with Run first and only then show the box or dialog it answers, so the order Run, then
 * trigger, then Finish matters.
 */
#include "host/script_actions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/cad/cfgvar.h"
#include "platform/cad/design_file.h"
#include "platform/cad/geometry.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/cad/selection.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/ddx.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/dialogs/list_ctrl.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/msgbox.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/pw/store_admin.h"
#include "platform/pw/store_dialogs.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"
#include "platform/win/drives.h"
#include "tests/host/host_session_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::FileText;

using ScriptActionsTest = gridora::testing::HostSessionTest;

// A line from (0, 0) to (10, 0) in the active model; its file position.
UInt32 AddLine() {
  MSElement line;
  const DPoint3d points[2] = {{0, 0, 0}, {10, 0, 0}};
  mdlLine_create(&line, nullptr, points);
  // The position returned here is what the select test compares against.
  return mdlElement_add(&line);
}

TEST_F(ScriptActionsTest, MakesSelectsSavesAndDrawsTheDrawing) {
  ASSERT_EQ(Run("new out.dgn"), "");
  const UInt32 line = AddLine();
  AddLine();  // newer, at the same place: a pick finds it first

  // A point 0.2 units off the line still picks it, while (50, 50) below finds nothing.
  ASSERT_EQ(Run("select 5 0.2"), "");
  ASSERT_EQ(plat::cad::SelectedElements().size(), 1u);
  // The newer line is expected one position past the first, so this shows that the pick took the
  // newer one.
  EXPECT_EQ(plat::cad::SelectedElements()[0].first, line + 1);
  EXPECT_EQ(Run("select none"), "");
  EXPECT_EQ(mdlSelect_numSelected(), 0);
  EXPECT_EQ(Run("select all"), "");
  EXPECT_EQ(mdlSelect_numSelected(), 2);
  EXPECT_EQ(Run("select 50 50"), "no element at that point");

  // Quoting keeps the blank in the path, and one Run may hold several commands separated by
  // newlines.
  ASSERT_EQ(Run("save \"my drawings/out.dgn\"\nsvg out.svg"), "");
  EXPECT_TRUE(std::filesystem::exists(Folder() / "my drawings/out.dgn"));
  EXPECT_NE(FileText(Folder() / "out.svg").find("<svg"), std::string::npos);
  ASSERT_EQ(Run("new other.dgn\nopen \"my drawings/out.dgn\""), "");
  // Reopening the saved drawing brings back both lines, after other.dgn had replaced it as the
  // active drawing.
  EXPECT_EQ(plat::cad::ElementPositions().size(), 2u);
  // Relative paths resolve against the fixture's Folder, as the error text shows.
  EXPECT_EQ(Run("open missing.dgn"), (Folder() / "missing.dgn").string() + ": no such drawing");
}

TEST_F(ScriptActionsTest, UndoWithNothingToUndoFails) {
  // None of these commands leaves anything undoable, so the undo that follows has nothing to
  // revert.
  ASSERT_EQ(Run("new out.dgn\npoint 1 1\nreset\ncursor 2 2 2"), "");
  EXPECT_EQ(Run("undo"), "nothing to undo");
}

TEST_F(ScriptActionsTest, ExpectSeesWhatWasShownSinceTheLastExpectation) {
  mdlOutput_message("Preparing for table update...");
  mdlDialog_openMessageBox(DIALOGID_MsgBoxGeneric, "Failed to select all elements.", MSGBOX_ICON_CRITICAL);
  // The expected text need only be part of a shown text.
  EXPECT_EQ(Run("expect Preparing for table"), "");
  EXPECT_EQ(Run("expect Failed to select"), "");  // the box came after the message
  // Each expectation uses up what it matched and everything shown before it, so a repeat finds
  // nothing new.
  EXPECT_EQ(Run("expect Failed to select"), "expected 'Failed to select' was not shown (nothing was)");
  mdlOutput_message("Updating a.xlsx[Sheet1].");
  mdlOutput_message("Done!");
  // In the order shown, not the other way round.
  EXPECT_EQ(Run("expect Done!\nexpect Updating"), "expected 'Updating' was not shown (nothing was)");
  mdlOutput_message("Done!");
  // A failed expectation lists what was shown since the last match, one indented text per line.
  EXPECT_EQ(Run("expect Updating"), "expected 'Updating' was not shown; shown:\n  Done!");
  mdlOutput_message("Updating b.xlsx[Sheet1].");
  // The earlier Done! came before 'Updating b', so matching 'Updating b' leaves nothing for this
  // expectation.
  EXPECT_EQ(Run("expect Updating b\nexpect Done!"), "expected 'Done!' was not shown (nothing was)");
}

// Kept as written: a reference follows a later definition of the variable.
TEST_F(ScriptActionsTest, CfgVarDefinesAVariableForTheRestOfTheRun) {
  // Names compare without case, so 'dir' redefines DIR; the reference is expanded when read, which
  // gives the later value.
  ASSERT_EQ(Run("cfgvar DIR Z:\\opt\ncfgvar VELMORA_ZQ_OPT \"$(DIR)\\a b.opt\"\ncfgvar dir Z:\\other"), "");
  char* value = mdlSystem_getExpandedCfgVar("VELMORA_ZQ_OPT");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "Z:\\other\\a b.opt");
  // The expanded buffer belongs to the caller and goes back through this call.
  mdlSystem_freeCfgVarBuffer(value);
}

// Thirteen doublings of sixteen characters pass the bound by one doubling.
TEST_F(ScriptActionsTest, CfgVarExpandingTooLargeIsAScriptError) {
  std::string script = "cfgvar D0 0123456789abcdef\n";
  for (int i = 1; i <= 13; ++i)
    script += "cfgvar D" + std::to_string(i) + " $(D" + std::to_string(i - 1) + ")$(D" + std::to_string(i - 1) + ")\n";
  // D12 is 16 × 2^12 = 65536 characters, right at the bound; D13 doubles that to 131072, so the
  // error names D13.
  EXPECT_EQ(Run(script), "the configuration variable 'D13' expands to more than 65536 characters or 65536 references");
}

TEST_F(ScriptActionsTest, AnswerGoesToTheNextBoxOnly) {
  ASSERT_EQ(Run("answer no"), "");
  // The queued 'no' answers exactly one box.
  EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Excel", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Excel", MB_YESNOCANCEL), IDYES);  // the default again
  // A number names a button by its ID: 2 is IDCANCEL in the Windows API.
  ASSERT_EQ(Run("answer 2"), "");
  EXPECT_EQ(MessageBox(nullptr, "Go on?", "Excel", MB_OKCANCEL), IDCANCEL);
  // An answer that names no button is reported at once, not at Finish.
  EXPECT_EQ(Run("answer maybe"), "'maybe' is no button");
}

TEST_F(ScriptActionsTest, TheUserEditsAWorkbookInExcel) {
  {
    // Two sheets let the test show that edits reach only the selected sheet.
    gridora::testing::XlsxFixture book;
    worksheet_write_string(book.AddSheet("Notes"), 0, 0, "first", nullptr);
    worksheet_write_string(book.AddSheet("Costs"), 0, 0, "Total", nullptr);
    book.SaveTo((Folder() / "book.xlsx").string());
  }
  // Opening a book starts Excel when none runs.
  ASSERT_EQ(Run("excel open book.xlsx\nexcel sheet Costs\nexcel range A1:B2\n"
                "excel set B2 42.5\nexcel set C3 \"two  words\"\nexcel save"), "");
  EXPECT_EQ(plat::RunningExcelProcesses().size(), 1u);
  const auto saved = plat::xl::ReadWorkbook(plat::WindowsPathFromHost((Folder() / "book.xlsx").string()));
  // Costs is the second sheet, index 1, because it was added after Notes.
  const plat::xl::Sheet& costs = saved->sheets.at(1);
  // Find takes one-based row and column, so B2 is (2, 2) and C3 is (3, 3).
  ASSERT_NE(costs.cells.Find(2, 2), nullptr);
  EXPECT_EQ(costs.cells.Find(2, 2)->number, 42.5);
  ASSERT_NE(costs.cells.Find(3, 3), nullptr);
  // The quoted value keeps its double blank and is stored as text, while B2 above was stored as a
  // number.
  EXPECT_EQ(saved->StringOf(*costs.cells.Find(3, 3)).text, "two  words");
  EXPECT_EQ(saved->sheets.at(0).cells.Find(2, 2), nullptr);  // the other sheet kept as it was

  const std::string missingSheet = Run("excel sheet Plan");
  // Only the prefix naming the sheet or range is checked; the text after it is not pinned down.
  EXPECT_EQ(missingSheet.rfind("sheet 'Plan': ", 0), 0u) << missingSheet;
  const std::string badRange = Run("excel range A1:");
  EXPECT_EQ(badRange.rfind("range 'A1:': ", 0), 0u) << badRange;
  EXPECT_EQ(Run("excel press Finish"), "button 'Finish': no add-in has this button");
}

TEST_F(ScriptActionsTest, ExcelActionsNeedARunningExcel) {
  // Without an earlier excel open no Excel runs, and each error names its subject before the
  // reason.
  EXPECT_EQ(Run("excel sheet Sheet1"), "sheet 'Sheet1': no Excel is running");
  EXPECT_EQ(Run("excel press Finish"), "button 'Finish': no Excel is running");
}

// A dialog a library would show, with a text field and OK.
class NameDialog : public CDialog {
 public:
  static constexpr const char* kTemplate = "IDD_NAME_TEST";
  static constexpr int kName = 30;
  // Registers its template on each construction so the dialog can be built; control 30 is the edit
  // that see and type address.
  NameDialog() : CDialog(kTemplate) {
    DialogTemplate made{kTemplate, "Name", false, 120, 60};
    made.controls = {{IDOK, "Button", "OK", BS_DEFPUSHBUTTON, 60, 40, 50, 14},
                     {kName, "Edit", "", ES_AUTOHSCROLL, 10, 10, 100, 12}};
    plat::RegisterDialogTemplate(made);
  }
  // The starting text that 'see 30 old' expects; DDX copies it into control 30 and back out.
  std::string name = "old";

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kName, name); }
};

TEST_F(ScriptActionsTest, ADialogBlockWorksTheDialogWhenItComes) {
  // The block is queued first and runs when DoModal shows the dialog; key enter presses the
  // default OK button, so DoModal returns IDOK.
  ASSERT_EQ(Run("dialog name\n  see 30 old\n  type 30 \"Walls 2\"\n  key enter\nend"), "");
  NameDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "Walls 2");
  // Empty when the queued block was used up and each of its checks held.
  EXPECT_EQ(Finish(), "");
}

// A dialog with a list of three rows.
class ListDialog : public CDialog {
 public:
  static constexpr const char* kTemplate = "IDD_LIST_TEST";
  static constexpr int kList = 40;
  ListDialog() : CDialog(kTemplate) {
    DialogTemplate made{kTemplate, "Rows", false, 120, 80};
    made.controls = {{IDOK, "Button", "OK", BS_DEFPUSHBUTTON, 60, 60, 50, 14},
                     {kList, WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL, 10, 10, 100, 45}};
    plat::RegisterDialogTemplate(made);
  }
  BOOL OnInitDialog() override {
    // Fills three rows a, b and c so that key up and key down have rows to move between.
    CDialog::OnInitDialog();
    list_.SubclassDlgItem(kList, this);
    list_.InsertColumn(0, "Row", LVCFMT_LEFT, 60);
    for (const char* row : {"a", "b", "c"}) list_.InsertItem(list_.GetItemCount(), row);
    return TRUE;
  }

 private:
  CListCtrl list_;
};

TEST_F(ScriptActionsTest, UpAndDownMoveAListsSelection) {
  // rows 40 0 selects row 0, two downs reach row 2 and one up returns to row 1; click 1 presses
  // OK, whose ID is 1.
  ASSERT_EQ(Run("dialog rows\n  rows 40 0\n  key down\n  key down\n  see-selection 40 2\n  key up\n"
                "  see-selection 40 1\n  click 1\nend"),
            "");
  ListDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Finish(), "");
}

TEST_F(ScriptActionsTest, WhatWasToldAheadAndNeverCameFailsAtTheEnd) {
  ASSERT_EQ(Run("answer no\nfile out/a.opt"), "");
  // Neither the answer nor the file choice was used, and Finish names the first one with its
  // script line.
  EXPECT_EQ(Finish(), "expected message box (line 1) never came");
  ASSERT_EQ(Run("dialog Name\n  see 30 new\n  key escape\nend"), "");
  NameDialog dialog;
  // The block cannot go on as written: DoModal throws, and Finish then reports the check that
  // failed.
  EXPECT_THROW(dialog.DoModal(), plat::UserActionError);
  EXPECT_EQ(Finish(), "control 30 of 'Name' shows 'old', expected 'new'");
}

}  // namespace

namespace {

// What a program asks the shell to open is printed and can be expected.
TEST_F(ScriptActionsTest, ShellRequestsArePrintedForTheScript) {
  ASSERT_EQ(Run("new out.dgn"), "");
  ShellExecute(nullptr, "open", "mailto:help@example.org?body=Hi", nullptr, nullptr, SW_SHOWNORMAL);
  // A null verb is printed as open, and a file that does not exist is marked not found.
  ShellExecute(nullptr, nullptr, "C:\\Missing\\Help.chm", nullptr, nullptr, SW_SHOWNORMAL);
  ::testing::internal::CaptureStdout();
  // Printed after the command that made them, as a key-in would.
  const std::string result = Run("select none\n"
                                 "expect [shell] open mailto:help@example.org?body=Hi\n"
                                 "expect [shell] open C:\\Missing\\Help.chm -> not found");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, "");
  // Both requests are printed in the order they were made, once the next command has run.
  EXPECT_EQ(out, "[shell] open mailto:help@example.org?body=Hi\n[shell] open C:\\Missing\\Help.chm -> not found\n");
}

// The store's listing is printed where the script stands; a login takes the
// password from the environment (never from the script), asked once a run.
TEST_F(ScriptActionsTest, StoreListAndLoginPasswords) {
  // One datasource and no users is what the listing below reports.
  plat::pw::AddDatasource(u"Projects");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run("store list\nexpect datasource Projects\nexpect users: none"), "");
  // The listing goes to standard output as well as being open to expect.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "datasource Projects\nusers: none\n");

  // Set only around the first login; the second login succeeds without it.
  setenv("GRIDORA_STORE_PASSWORD", "from-environment", 1);
  EXPECT_EQ(Run("login alice"), "");
  unsetenv("GRIDORA_STORE_PASSWORD");
  EXPECT_EQ(Run("login alice"), "");  // asked once a run
  plat::pw::LoginDialog dialog;
  // Each login queues an answer for a store login dialog, and both answers carry the user and the
  // password read at the first login.
  ASSERT_TRUE(Session().User().AnswerLoginDialog(dialog));
  EXPECT_EQ(dialog.user, u"alice");
  EXPECT_EQ(dialog.password, u"from-environment");
  ASSERT_TRUE(Session().User().AnswerLoginDialog(dialog));
  EXPECT_EQ(dialog.password, u"from-environment");
  EXPECT_EQ(Finish(), "");
}

}  // namespace
