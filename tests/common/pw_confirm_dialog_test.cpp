// The confirmation dialog: its text, and the code each button leaves.
#include "common/pw_confirm_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dialogs/control_windows.h"
#include "platform/dialogs/user_driver.h"
#include "tests/support/machine_fixture.h"

namespace {

// Presses one button of the dialog and notes what it showed.
class OneButton : public plat::UserDriver {
 public:
  // Acts as the user: when a modal dialog would run, it records the template name and the first
  // control's text, sends WM_COMMAND with its button id, and returns the result the dialog stored.
  explicit OneButton(int id) : button_(id) {}
  std::intptr_t RunModalDialog(const char* templateName, CDialog& dialog) override {
    shownTemplate = templateName;
    shownText = plat::DialogControlsView(dialog.GetSafeHwnd())[0].text;
    dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(button_), 0);
    return dialog.Result();
  }
  std::string shownTemplate;
  std::string shownText;

 private:
  int button_;
};

using ConfirmDialogTest = gridora::testing::MachineTest;

TEST_F(ConfirmDialogTest, EachButtonLeavesItsCode) {
  struct Case {
    int button;
    std::intptr_t end;
    int result;
  };
  // Three buttons end the dialog with IDOK and differ only in m_nResult, so callers must read
  // m_nResult rather than just the DoModal code; Cancel gives IDCANCEL and kConfirmCancel.
  const Case cases[] = {
      {IDOK, IDOK, kConfirmCheckIn},
      {IDC_PW_UPDATE_SERVER_COPY, IDOK, kConfirmUpdateServerCopy},
      {IDC_PW_FREE, IDOK, kConfirmFree},
      {IDCANCEL, IDCANCEL, kConfirmCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto user = std::make_shared<OneButton>(c.button);
    // The driver is installed before DoModal, so the modal call goes to it instead of waiting for
    // input.
    plat::SetUserDriver(user);
    CGridoraPWConfirmDialog dialog;
    dialog.m_strText = "Document: deck.xlsx";
    EXPECT_EQ(dialog.DoModal(), c.end);
    EXPECT_EQ(dialog.m_nResult, c.result);
    // The template reaches the driver as its number in "#" text form.
    EXPECT_EQ(user->shownTemplate, "#215");
    // The first control of the template shows m_strText unchanged.
    EXPECT_EQ(user->shownText, "Document: deck.xlsx");
  }
}

// The dialog is created modeless so that its caption and buttons can be read back in template
// order; the expected vector's order is checked along with each id and label.
TEST_F(ConfirmDialogTest, TheTemplateCarriesTheFourButtons) {
  CGridoraPWConfirmDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_PW_CONFIRM));
  std::string caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, "Gridora for ProjectWise");
  std::vector<std::pair<int, std::string>> buttons;
  for (const auto& control : plat::DialogControlsView(dialog.GetSafeHwnd()))
    if (control.className == "Button") buttons.emplace_back(control.id, control.text);
  EXPECT_EQ(buttons, (std::vector<std::pair<int, std::string>>{
                         {IDOK, "Check In"}, {238, "Update Server Copy"}, {239, "Free"}, {IDCANCEL, "Cancel"}}));
  dialog.DestroyWindow();
}

}  // namespace
