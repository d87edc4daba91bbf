// The import's progress window: its template's controls, centred when made,
// and driven the way the import drives it.
#include "addin/progress_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dialogs/control_windows.h"
#include "tests/support/machine_fixture.h"

namespace {

using ProgressDialogTest = gridora::testing::MachineTest;

// The dialog is made but not shown, is centred on the screen, and holds the bar before the status
// text.
TEST_F(ProgressDialogTest, MadeHiddenCentredWithTheWaitingTextAndAnEmptyBar) {
  auto* dialog = new CProgressDialog;
  ASSERT_TRUE(dialog->Create(kProgressDialogTemplate));
  EXPECT_FALSE(dialog->IsWindowVisible());
  RECT rect{};
  GetWindowRect(dialog->GetSafeHwnd(), &rect);
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The pixel size follows from the template's dialog units through the test machine's font.
  EXPECT_EQ(width, 330);  // 220 x 38 dialog units
  EXPECT_EQ(height, 62);
  // Integer division of the leftover screen space gives the centred position.
  EXPECT_EQ(rect.left, (plat::kScreenWidth - width) / 2);
  EXPECT_EQ(rect.top, (plat::kScreenHeight - height) / 2);

  // Controls are listed in template order, so index 0 is the bar and index 1 is the text.
  const std::vector<plat::ControlView> view = plat::DialogControlsView(dialog->GetSafeHwnd());
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[0].id, IDC_IMPORT_PROGRESS);
  EXPECT_EQ(view[0].className, PROGRESS_CLASS);
  EXPECT_EQ(view[0].position, 0);
  EXPECT_EQ(view[1].id, IDC_IMPORT_STATUS);
  EXPECT_EQ(view[1].text, "Waiting for read the excel data...");
  // The two members are bound to the template's controls once Create returns, so the import can
  // drive them through the members.
  EXPECT_EQ(dialog->m_progress.GetSafeHwnd(), GetDlgItem(dialog->GetSafeHwnd(), IDC_IMPORT_PROGRESS));
  EXPECT_EQ(dialog->m_text.GetSafeHwnd(), GetDlgItem(dialog->GetSafeHwnd(), IDC_IMPORT_STATUS));
  delete dialog;
}

// The import shows the window, writes the table size, sets the range to rows times columns (3 x 2
// = 6) with a step of 1, and steps once for each cell.
TEST_F(ProgressDialogTest, TheImportDrivesTheTextAndTheBarToTheEnd) {
  auto* dialog = new CProgressDialog;
  ASSERT_TRUE(dialog->Create(kProgressDialogTemplate));
  dialog->ShowWindow(SW_SHOW);
  dialog->m_text.SetWindowText("Table Size: 3 rows X 2 columns");
  dialog->m_progress.SetRange32(0, 6);
  dialog->m_progress.SetStep(1);
  // Six steps from 0 bring the position to the top of the range, 6.
  for (int cell = 0; cell < 6; ++cell) dialog->m_progress.StepIt();

  const std::vector<plat::ControlView> view = plat::DialogControlsView(dialog->GetSafeHwnd());
  EXPECT_TRUE(view[0].visible);
  EXPECT_EQ(view[0].rangeLow, 0);
  EXPECT_EQ(view[0].rangeHigh, 6);
  EXPECT_EQ(view[0].position, 6);
  EXPECT_EQ(view[1].text, "Table Size: 3 rows X 2 columns");

  HWND hwnd = dialog->GetSafeHwnd();
  // After DestroyWindow the handle must no longer name a window, even though the C++ object lives
  // until the delete.
  dialog->DestroyWindow();
  delete dialog;
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
