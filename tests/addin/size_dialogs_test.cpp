// The size dialogs driven as the user would: lists read from and written to
// the registry, the add and remove buttons, and in-place edits that would
// not read back as written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/font_sizes_dialog.h"
#include "addin/option_keys.h"
#include "addin/table_size_dialog.h"
#include "common/registry.h"
#include "platform/dialogs/scripted_driver.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "tests/addin/options_sheet_fixture.h"

namespace {

using plat::Call;
using plat::Click;
using plat::DoubleClick;
using plat::Key;
using plat::Type;
using plat::UserAction;

// Runs the dialogs through the scripted driver and reads their list controls back; the registry
// and the message boxes shown are read through the options sheet fixture.
class SizeDialogsTest : public gridora::testing::OptionsSheetTest {
 protected:
  // Runs the dialog with the actions, ending with OK (or what the actions end with).
  template <class Dialog>
  std::intptr_t Run(Dialog& dialog, std::vector<UserAction> actions) {
    // The expectation is registered before DoModal, which returns only once the dialog has closed;
    // Verify then checks the driver's expectations against what happened.
    driver_->ExpectModal(plat::DialogExpectation(dialog.TemplateName(), std::move(actions)));
    const std::intptr_t result = dialog.DoModal();
    driver_->Verify();
    return result;
  }
  // Collects one column's texts from the first row down, so a whole list compares in one EXPECT.
  static std::vector<std::string> Column(CListCtrl& list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column));
    return texts;
  }
};

TEST_F(SizeDialogsTest, FontSizesAreReadShownAndWrittenBack) {
  // Entries are points:height*width; the malformed abc is dropped, 12:3 shows an empty width, and
  // OK writes each entry back with its star, even 12:3*.
  CRegistry::SetString(kMainSection, "FontSizes", "10:2.5*1.8;abc;12:3");
  CFontSizesDialog dialog(kFuncStateCreate, nullptr);
  Run(dialog, {Call([&](CDialog&) {
                 EXPECT_EQ(Column(dialog.List(), 0), (Texts{"10", "12"}));
                 EXPECT_EQ(Column(dialog.List(), 1), (Texts{"2.5", "3"}));
                 EXPECT_EQ(Column(dialog.List(), 2), (Texts{"1.8", ""}));
                 // The points box holds 16 choices once the dialog is open.
                 EXPECT_EQ(dialog.GetDlgItem(CFontSizesDialog::IDC_POINTS)->SendMessage(CB_GETCOUNT), 16);
               }),
               Click(IDOK)});
  EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", ""), "10:2.5*1.8;12:3*");
}

// What the Add button does with the texts typed, on a list of 10 and 12.
TEST_F(SizeDialogsTest, AddingAFontSize) {
  // Each case types points, height and width on a list of 10 and 12 stored without stars, then
  // clicks Add and OK: 11 sorts between 10 and 12, 72 goes last, a second 12 asks before
  // replacing, and a bad width is refused with the height message.
  const struct {
    const char* name;
    const char* points;
    const char* height;
    const char* width;
    int answer;  // to the replace question
    const char* stored;
    Texts boxes;
  } cases[] = {
      {"between", "11", "2.7", "", IDNO, "10:2.5*;11:2.7*;12:3*", {}},
      {"at the end", "72", "9", "4", IDNO, "10:2.5*;12:3*;72:9*4", {}},
      {"replaced", "12", "4", "1", IDYES, "10:2.5*;12:4*1",
       {"There is already a same point size. Do you want to replace it?"}},
      {"kept", "12", "4", "1", IDNO, "10:2.5*;12:3*", {"There is already a same point size. Do you want to replace it?"}},
      {"two points", "1.5.2", "2", "", IDNO, "10:2.5*;12:3*", {"Invalid font size."}},
      {"below 1", "0.5", "2", "", IDNO, "10:2.5*;12:3*", {"Invalid font size."}},
      {"no height", "14", "", "", IDNO, "10:2.5*;12:3*", {"Invalid text height."}},
      {"separator in the height", "14", "2;3", "", IDNO, "10:2.5*;12:3*", {"Invalid text height."}},
      {"separator in the width", "14", "2", "1;5", IDNO, "10:2.5*;12:3*", {"Invalid text height."}},
      {"star in the width", "14", "2", "1*5", IDNO, "10:2.5*;12:3*", {"Invalid text height."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset on every case, so the stored string and Boxes reflect this case alone.
    CRegistry::SetString(kMainSection, "FontSizes", "10:2.5;12:3");
    plat::ClearMessageBoxes();
    CFontSizesDialog dialog(kFuncStateCreate, nullptr);
    std::vector<UserAction> actions = {Type(CFontSizesDialog::IDC_POINTS, c.points),
                                       Type(CFontSizesDialog::IDC_HEIGHT, c.height),
                                       Type(CFontSizesDialog::IDC_WIDTH, c.width)};
    // The replace question is expected only where the case's box says already; its expectation
    // goes in before the Add click that raises it and answers with c.answer.
    if (!c.boxes.empty() && c.boxes[0].find("already") != std::string::npos)
      actions.push_back(plat::ExpectNested(plat::BoxExpectation(c.answer, "already")));
    actions.push_back(Click(CFontSizesDialog::IDC_ADD));
    // OK follows even a refused Add, so a stored string that differs only by its added stars shows
    // the refusal added nothing.
    actions.push_back(Click(IDOK));
    Run(dialog, std::move(actions));
    EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", ""), c.stored);
    EXPECT_EQ(Boxes(), c.boxes);
  }
}

// An emptied map is written empty (the earlier one would come back otherwise).
TEST_F(SizeDialogsTest, RemovingEveryFontSizeWritesAnEmptyMap) {
  CRegistry::SetString(kMainSection, "FontSizes", "10:2.5;12:3;14:4");
  CFontSizesDialog dialog(kFuncStateCreate, nullptr);
  // Rows 0 and 2, that is 10 and 14, go in one confirmed removal, leaving only 12 for the second.
  Run(dialog, {plat::SelectRowsAction(CFontSizesDialog::IDC_LIST, {0, 2}),
               plat::ExpectNested(plat::BoxExpectation(IDYES, "remove")), Click(CFontSizesDialog::IDC_REMOVE),
               Call([&](CDialog&) { EXPECT_EQ(Column(dialog.List(), 0), (Texts{"12"})); }),
               plat::SelectRowsAction(CFontSizesDialog::IDC_LIST, {0}),
               plat::ExpectNested(plat::BoxExpectation(IDYES, "remove")), Click(CFontSizesDialog::IDC_REMOVE),
               Click(IDOK)});
  // The default missing tells an absent value from an empty one: the key must be present and
  // empty.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", "missing"), "");
}

// A cell edited in place keeps a text only when the stored list reads it
// back as the same cell; otherwise the add button's message and the old text.
TEST_F(SizeDialogsTest, FontSizeCellsEditedInPlace) {
  // Column 1 is the height and column 2 the width of the single entry 10:2.5*1.8; an emptied width
  // is kept as 10:2.5*, while an empty height or a text holding ; or * is refused and the entry
  // stays as stored.
  const struct {
    int column;
    const char* typed;
    const char* stored;
    bool refused;
  } cases[] = {
      {1, "4", "10:4*1.8", false},   {2, "", "10:2.5*", false},      {1, "", "10:2.5*1.8", true},
      {1, "4;5", "10:2.5*1.8", true}, {1, "4*5", "10:2.5*1.8", true}, {2, "1;2", "10:2.5*1.8", true},
      {2, "1*2", "10:2.5*1.8", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.typed);
    CRegistry::SetString(kMainSection, "FontSizes", "10:2.5*1.8");
    plat::ClearMessageBoxes();
    CFontSizesDialog dialog(kFuncStateCreate, nullptr);
    // The double click opens the cell's editor, its text is set directly, and Return commits the
    // edit before OK writes the list.
    Run(dialog, {DoubleClick(CFontSizesDialog::IDC_LIST, 0, c.column),
                 Call([&](CDialog&) { dialog.List().Editor().SetWindowText(c.typed); }), Key(VK_RETURN),
                 Click(IDOK)});
    EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", ""), c.stored);
    // A refused width edit shows the same text-height message.
    EXPECT_EQ(Boxes(), c.refused ? Texts{"Invalid text height."} : Texts{});
  }
}

TEST_F(SizeDialogsTest, TheSectionFollowsTheModeAndCancelWritesNothing) {
  CRegistry::SetString(kCurrentOptionsSection, "FontSizes", "8:1");
  CRegistry::SetString(kMainSection, "FontSizes", "9:1");
  // Edit mode reads and writes the current-options section: OK rewrites 8:1 there as 8:1* and
  // leaves the main section's 9:1 alone.
  CFontSizesDialog edit(kFuncStateEdit, nullptr);
  Run(edit, {Call([&](CDialog&) { EXPECT_EQ(Column(edit.List(), 0), (Texts{"8"})); }), Click(IDOK)});
  EXPECT_EQ(CRegistry::GetString(kCurrentOptionsSection, "FontSizes", ""), "8:1*");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", ""), "9:1");

  // With the global option set, edit mode shows the main section's list; Cancel leaves it 9:1,
  // without the star a write adds.
  CRegistry::SetInt(kMainSection, kUseGlobalOption, 1);
  CFontSizesDialog global(kFuncStateEdit, nullptr);
  Run(global, {Call([&](CDialog&) { EXPECT_EQ(Column(global.List(), 0), (Texts{"9"})); }), Click(IDCANCEL)});
  EXPECT_EQ(CRegistry::GetString(kMainSection, "FontSizes", ""), "9:1");
}

TEST_F(SizeDialogsTest, ColumnWidthsAndRowHeights) {
  std::string widths;
  // Widths 1 to 53, each followed by ;, so the stored string ends in a separator.
  for (int n = 1; n <= 53; ++n) widths += std::to_string(n) + ";";
  CRegistry::SetString(kMainSection, "ColumnWidths", widths.c_str());
  // Empty entries are skipped: the rows list shows 15, 20 and 25, numbered 1 to 3.
  CRegistry::SetString(kMainSection, "RowHeights", ";15;;20;25");
  CTableSizeDialog dialog(kFuncStateCreate, nullptr);
  Run(dialog, {Call([&](CDialog&) {
                 CListCtrl& columns = dialog.Columns();
                 ASSERT_EQ(columns.GetItemCount(), 53);
                 // Column labels run as on a sheet: index 26 is AA, 51 is AZ and 52 is BA.
                 EXPECT_EQ(columns.GetItemText(0, 0), "A");
                 EXPECT_EQ(columns.GetItemText(26, 0), "AA");
                 EXPECT_EQ(columns.GetItemText(51, 0), "AZ");
                 EXPECT_EQ(columns.GetItemText(52, 0), "BA");
                 EXPECT_EQ(Column(dialog.Rows(), 0), (Texts{"1", "2", "3"}));
               }),
               plat::SelectRowsAction(CTableSizeDialog::IDC_ROWS, {1}),
               plat::ExpectNested(plat::BoxExpectation(IDYES, "row height")),
               Click(CTableSizeDialog::IDC_REMOVE_ROW),
               Call([&](CDialog&) {
                 // Removing the second row, height 20, renumbers the rest 1 and 2 with 15 and 25.
                 EXPECT_EQ(Column(dialog.Rows(), 0), (Texts{"1", "2"}));
                 EXPECT_EQ(Column(dialog.Rows(), 1), (Texts{"15", "25"}));
               }),
               Type(CTableSizeDialog::IDC_VALUE, "7.5"), Click(CTableSizeDialog::IDC_ADD_ROW),
               Type(CTableSizeDialog::IDC_VALUE, "1;2"), Click(CTableSizeDialog::IDC_ADD_ROW),
               Type(CTableSizeDialog::IDC_VALUE, ""), Click(CTableSizeDialog::IDC_ADD_COLUMN), Click(IDOK)});
  // 7.5 is appended, 1;2 is refused, and the skipped empty entries are not written back.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "RowHeights", ""), "15;25;7.5");
  // The widths come back unchanged but for the trailing separator.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "ColumnWidths", ""), widths.substr(0, widths.size() - 1));
  // The removal question is recorded among the boxes, ahead of the two refusals.
  EXPECT_EQ(Boxes(), (Texts{"Are you sure you want to remove this row height?", "Invalid row height.",
                            "Invalid column width."}));
}

TEST_F(SizeDialogsTest, RemovingEveryWidthWritesEmptyAndInPlaceEmptyingIsRefused) {
  CRegistry::SetString(kMainSection, "ColumnWidths", "12;8");
  CRegistry::SetString(kMainSection, "RowHeights", "15;16");
  CTableSizeDialog dialog(kFuncStateCreate, nullptr);
  // Both widths are removed one at a time, each removal confirmed.
  Run(dialog, {plat::SelectRowsAction(CTableSizeDialog::IDC_COLUMNS, {0}),
               plat::ExpectNested(plat::BoxExpectation(IDYES, "column width")),
               Click(CTableSizeDialog::IDC_REMOVE_COLUMN),
               plat::SelectRowsAction(CTableSizeDialog::IDC_COLUMNS, {0}),
               plat::ExpectNested(plat::BoxExpectation(IDYES, "column width")),
               Click(CTableSizeDialog::IDC_REMOVE_COLUMN),
               // Emptied in place, the second height would read back as the first.
               DoubleClick(CTableSizeDialog::IDC_ROWS, 0, 1),
               Call([&](CDialog&) { dialog.Rows().Editor().SetWindowText(""); }), Key(VK_RETURN),
               DoubleClick(CTableSizeDialog::IDC_ROWS, 1, 1),
               Call([&](CDialog&) { dialog.Rows().Editor().SetWindowText("17"); }), Key(VK_RETURN),
               DoubleClick(CTableSizeDialog::IDC_ROWS, 1, 0), Click(IDOK)});
  // The key exists and is empty, as for the emptied font sizes.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "ColumnWidths", "missing"), "");
  // The emptying edit was refused and the 17 edit kept.
  EXPECT_EQ(CRegistry::GetString(kMainSection, "RowHeights", ""), "15;17");
  EXPECT_EQ(Boxes().back(), "Invalid row height.");
}

// With lists held by the options sheet, the dialogs show those; their OK
// writes both the held lists and the registry.
TEST_F(SizeDialogsTest, HeldListsAreShownAndTheDialogsOkWritesThemAndTheRegistry) {
  CRegistry::SetString(kMainSection, "RowHeights", "99");
  // The held lists give widths 1;2 and heights 3, which the dialog shows in place of the
  // registry's 99.
  HeldSizeLists held{true, "1;2", "3", "10:1*"};
  CTableSizeDialog table(kFuncStateCreate, nullptr, &held);
  Run(table, {Call([&](CDialog&) { EXPECT_EQ(Column(table.Rows(), 1), (Texts{"3"})); }),
              Type(CTableSizeDialog::IDC_VALUE, "4"), Click(CTableSizeDialog::IDC_ADD_ROW), Click(IDOK)});
  // OK writes the added height into both the held list and the registry, and the held widths reach
  // the registry too.
  EXPECT_EQ(held.rowHeights, "3;4");
  EXPECT_EQ(held.columnWidths, "1;2");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "RowHeights", ""), "3;4");
  EXPECT_EQ(CRegistry::GetString(kMainSection, "ColumnWidths", ""), "1;2");
}

}  // namespace
