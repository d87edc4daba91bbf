// The component's progress window: one per process, topmost, centred, a
// marquee bar, and a timer that repaints it by the machine's clock.
#include "pw/progress_dialog.h"

#include <gtest/gtest.h>

#include "platform/dialogs/control_windows.h"
#include "platform/win/processes.h"
#include "platform/win/time.h"
#include "tests/support/machine_fixture.h"

namespace {

using ProgressDialogTest = gridora::testing::MachineTest;

TEST_F(ProgressDialogTest, ShowsOneWindowThatRepaintsByItsTimer) {
  const SYSTEMTIME start{2026, 12, 1, 14, 23, 0, 0, 0};
  plat::SetFixedTime(start);
  ShowProgressDialog(nullptr);
  CProgressDialog* shown = CurrentProgressDialog();
  ASSERT_NE(shown, nullptr);
  const HWND hwnd = shown->GetSafeHwnd();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(plat::IsTopmostWindow(hwnd));
  EXPECT_EQ(plat::WindowUpdateCount(hwnd), 1);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left + rect.right, plat::kScreenWidth);  // centred
  EXPECT_EQ(rect.right - rect.left, plat::DialogUnitsToPixelsX(245));

  const auto controls = plat::DialogControlsView(hwnd);
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].id, IDC_PW_PROGRESS_TEXT);
  EXPECT_EQ(controls[0].text, kPWProgressWaitingText);
  EXPECT_EQ(controls[1].id, IDC_PW_PROGRESS_BAR);
  EXPECT_FALSE(controls[1].visible);
  EXPECT_EQ(plat::ProgressMarqueeInterval(GetDlgItem(hwnd, IDC_PW_PROGRESS_BAR)), kMarqueeInterval);
  EXPECT_EQ(plat::TimerElapse(hwnd, kRepaintTimer), kRepaintInterval);

  // Every 300 ms of the clock the pump repaints it.
  SYSTEMTIME later = start;
  later.wMilliseconds = 300;
  plat::SetFixedTime(later);
  plat::PumpMessages();
  EXPECT_EQ(plat::WindowUpdateCount(hwnd), 2);

  // A second show reuses the window; another process has none.
  SetProgressText("Opening the document ...");
  ShowProgressDialog(nullptr);
  EXPECT_EQ(CurrentProgressDialog(), shown);
  EXPECT_EQ(plat::DialogControlsView(hwnd)[0].text, "Opening the document ...");
  {
    plat::ProcessScope scope(plat::CreateProcess("ustation.exe"));
    EXPECT_EQ(CurrentProgressDialog(), nullptr);
  }
  CloseProgressDialog();
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  CloseProgressDialog();  // nothing to close
}

}  // namespace
