// A dialog made from a template with controls: the controls' windows, places
// in pixels, binding by data exchange, centring, and the test view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/control_windows.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/progress_ctrl.h"
#include "platform/dialogs/static_ctrl.h"
#include "tests/support/machine_fixture.h"

namespace {

// Builds a 220 by 38 dialog-unit template with a progress bar, a static text and a combo box, then
// checks what the platform makes of it. DialogControlsView lists the controls in template order
// with their pixel rectangles and state. BoundDialog binds two of them through DoDataExchange and
// centres itself in OnInitDialog. Each test registers the template in SetUp before creating a
// dialog from it.
constexpr const char* kTemplate = "IDD_CONTROLS_TEST";
constexpr int kBarId = 201;
constexpr int kTextId = 219;
constexpr int kComboId = 230;
// No control in ControlsTemplate has this id, so a binding to it finds no window.
constexpr int kMissingId = 299;

// The third field is false, so dialogs made from this template start hidden; the controls are
// listed bar, text, combo, and the view keeps that order.
DialogTemplate ControlsTemplate() {
  DialogTemplate made{kTemplate, "", false};
  made.width = 220;
  made.height = 38;
  made.controls = {
      {kBarId, PROGRESS_CLASS, "", PBS_SMOOTH, 7, 17, 206, 14},
      {kTextId, WC_STATIC, "Waiting", SS_LEFT, 7, 7, 206, 8},
      {kComboId, WC_COMBOBOX, "", CBS_DROPDOWN, 7, 30, 100, 60},
  };
  return made;
}

// Binds its controls in the data exchange and centres itself, as the
// system's dialogs do.
class BoundDialog : public CDialog {
 public:
  // Passing another id, such as kMissingId, makes the second binding look for a control the
  // template does not have.
  explicit BoundDialog(int textId = kTextId) : textId_(textId) {}
  CProgressCtrl bar;
  CStatic text;
  BOOL initialised = FALSE;

 protected:
  // The bar is bound first, so when the text's id is missing the bar is already attached.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kBarId, bar);
    DDX_Control(dx, textId_, text);
  }
  BOOL OnInitDialog() override {
    initialised = CDialog::OnInitDialog();
    // Runs after the base initialisation and centres the dialog on the screen, or over a shown
    // owner.
    CenterWindow();
    return TRUE;
  }

 private:
  int textId_;
};

class ControlWindowsTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::RegisterDialogTemplate(ControlsTemplate());
  }
};

TEST_F(ControlWindowsTest, TemplateControlsAreMadeInOrderAtTheirPixelPlaces) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(kTemplate));
  const std::vector<plat::ControlView> view = plat::DialogControlsView(dialog.GetSafeHwnd());
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[0].id, kBarId);
  EXPECT_EQ(view[0].className, PROGRESS_CLASS);
  // 7,17 206x14 dialog units with base units 6 x 13.
  EXPECT_EQ(view[0].rect.left, 11);
  // Pixels are x times 6 over 4 and y times 13 over 8, rounded: 7 gives 10.5, so 11; 17 gives
  // 27.6, so 28; 206 gives 309; 14 gives 22.75, so 23.
  EXPECT_EQ(view[0].rect.top, 28);
  EXPECT_EQ(view[0].rect.right, 11 + 309);
  EXPECT_EQ(view[0].rect.bottom, 28 + 23);
  EXPECT_EQ(view[0].rangeHigh, 100);  // a new bar: 0-100, step 10
  EXPECT_EQ(view[0].step, 10);
  EXPECT_EQ(view[1].id, kTextId);
  EXPECT_EQ(view[1].text, "Waiting");
  EXPECT_FALSE(view[1].visible);  // the dialog is hidden
  EXPECT_EQ(view[2].className, WC_COMBOBOX);
  // A new combo box has no selection.
  EXPECT_EQ(view[2].selection, CB_ERR);
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(dialog.GetSafeHwnd(), &rect));
  // The dialog's 220 by 38 units give 330 by 61.75, rounded to 62.
  EXPECT_EQ(rect.right - rect.left, 330);
  EXPECT_EQ(rect.bottom - rect.top, 62);
}

TEST_F(ControlWindowsTest, DataExchangeBindsTheControlsAndTheViewSeesTheirState) {
  BoundDialog dialog;
  ASSERT_TRUE(dialog.Create(kTemplate));
  EXPECT_TRUE(dialog.initialised);
  ASSERT_EQ(dialog.bar.GetSafeHwnd(), GetDlgItem(dialog.GetSafeHwnd(), kBarId));
  // GetDlgItem returns the bound member itself, not another wrapper.
  EXPECT_EQ(dialog.GetDlgItem(kTextId), &dialog.text);
  dialog.text.SetWindowText("Table Size: 3 rows X 2 columns");
  dialog.bar.SetRange32(0, 6);
  dialog.bar.SetStep(1);
  // From 0 with a step of 1, one StepIt leaves the position at 1.
  dialog.bar.StepIt();
  dialog.ShowWindow(SW_SHOW);

  const std::vector<plat::ControlView> view = plat::DialogControlsView(dialog.GetSafeHwnd());
  EXPECT_EQ(view[0].rangeLow, 0);
  EXPECT_EQ(view[0].rangeHigh, 6);
  EXPECT_EQ(view[0].position, 1);
  EXPECT_EQ(view[0].step, 1);
  EXPECT_EQ(view[1].text, "Table Size: 3 rows X 2 columns");
  EXPECT_TRUE(view[1].visible);
}

TEST_F(ControlWindowsTest, AControlTheTemplateLacksFailsTheExchange) {
  BoundDialog dialog(kMissingId);
  // Creation still succeeds although the exchange found no control with the text's id.
  ASSERT_TRUE(dialog.Create(kTemplate));
  EXPECT_NE(dialog.bar.GetSafeHwnd(), nullptr);  // bound before the missing one
  EXPECT_EQ(dialog.text.GetSafeHwnd(), nullptr);
  // Rerunning the exchange meets the missing control again and reports failure.
  EXPECT_FALSE(dialog.UpdateData(FALSE));
}

TEST_F(ControlWindowsTest, CenterWindowCentresOnTheScreenOrOverAShownOwner) {
  BoundDialog alone;
  ASSERT_TRUE(alone.Create(kTemplate));
  RECT rect{};
  GetWindowRect(alone.GetSafeHwnd(), &rect);
  EXPECT_EQ(rect.left, (plat::kScreenWidth - 330) / 2);
  EXPECT_EQ(rect.top, (plat::kScreenHeight - 62) / 2);

  CDialog owner;
  ASSERT_TRUE(owner.Create(kTemplate));
  // The owner spans 1700 to 2100 across and 100 to 200 down, so its centre is at x 1900, y 150.
  MoveWindow(owner.GetSafeHwnd(), 1700, 100, 400, 100, TRUE);
  owner.ShowWindow(SW_SHOW);
  BoundDialog owned;
  ASSERT_TRUE(owned.Create(kTemplate, &owner));
  GetWindowRect(owned.GetSafeHwnd(), &rect);
  EXPECT_EQ(rect.left, plat::kScreenWidth - 330);  // centred at 1735, kept on the screen
  // 100 plus half of the 38-pixel difference gives 119; the top needs no adjustment.
  EXPECT_EQ(rect.top, 100 + (100 - 62) / 2);
}

}  // namespace
