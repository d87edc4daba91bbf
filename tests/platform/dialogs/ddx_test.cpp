// Data exchange: texts, doubles in the C locale, integers, check boxes and
// radio groups in both directions, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/dialogs/ddx.h"
#include "platform/win/msgbox.h"
#include "tests/platform/dialogs/logging_dialog.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/machine_fixture.h"

namespace {

namespace ids = gridora::testing;

// Exchanges one member with one control, by kind.
class ExchangeDialog : public ids::LoggingDialog {
 public:
  // Runs data exchange in both directions between one member and one control of the logging
  // dialog, chosen by kind. Writing a double must give fifteen significant digits in the C locale
  // even under a decimal-comma locale. Reading must accept only a whole number with optional
  // surrounding spaces; otherwise it shows a message box, moves focus to the control and leaves
  // the member untouched. Text is set only when it changes, and check boxes and radio groups
  // round-trip their stored values.
  enum class Kind { Text, Double, Integer, Check, Radio };
  Kind kind = Kind::Text;
  std::string text;
  double number = 0;
  int integer = 0;

 protected:
  // Text, Double and Integer share kEdit; Radio names kRadioA, the first button of its group, and
  // stores the index of the checked button.
  void DoDataExchange(CDataExchange* dx) override {
    switch (kind) {
      case Kind::Text: DDX_Text(dx, ids::kEdit, text); break;
      case Kind::Double: DDX_Text(dx, ids::kEdit, number); break;
      case Kind::Integer: DDX_Text(dx, ids::kEdit, integer); break;
      case Kind::Check: DDX_Check(dx, ids::kCheck, integer); break;
      case Kind::Radio: DDX_Radio(dx, ids::kRadioA, integer); break;
    }
  }
};

class DdxTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::RegisterDialogTemplate(ids::LoggingTemplate());
    ASSERT_TRUE(dialog_.Create(ids::kLoggingTemplate));
    // Clearing here leaves in the log only what each test's own steps cause.
    dialog_.log.clear();
  }
  std::string EditText() {
    std::string text;
    dialog_.GetDlgItemText(ids::kEdit, text);
    return text;
  }
  ExchangeDialog dialog_;
};

TEST_F(DdxTest, DoublesAreWrittenWithFifteenDigitsInTheCLocale) {
  gridora::testing::DecimalCommaLocale locale;  // the user's locale must not matter
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits: 1/3 keeps fifteen threes, 123456789012345678 rounds to
  // 1.23456789012346e+17, and negative zero keeps its sign.
  const Case cases[] = {
      {2.5, "2.5"}, {0.1, "0.1"}, {1.0 / 3.0, "0.333333333333333"}, {1e300, "1e+300"},
      {-0.0, "-0"}, {123456789012345678.0, "1.23456789012346e+17"}, {100, "100"},
  };
  dialog_.kind = ExchangeDialog::Kind::Double;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialog_.number = c.value;
    // UpdateData(FALSE) moves the member into the control.
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_EQ(EditText(), c.text);
  }
}

TEST_F(DdxTest, DoublesAreReadInTheCLocaleAndAnythingElseIsRefused) {
  gridora::testing::DecimalCommaLocale locale;
  struct Case {
    const char* text;
    bool accepted;
    double value;
  };
  // Surrounding spaces and a leading sign are accepted; a comma, an empty text, trailing
  // characters or an inner space are refused.
  const Case cases[] = {
      {"2.5", true, 2.5},   {" -1e3 ", true, -1000}, {"+4", true, 4},  {"2,5", false, 0},
      {"", false, 0},       {"abc", false, 0},       {"1.5x", false, 0}, {"1 2", false, 0},
  };
  dialog_.kind = ExchangeDialog::Kind::Double;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case so the count below covers only that case's message box.
    plat::ClearMessageBoxes();
    // Seven marks the old value, which a refused text must leave in place.
    dialog_.number = 7;
    dialog_.SetDlgItemText(ids::kEdit, c.text);
    EXPECT_EQ(dialog_.UpdateData(TRUE), c.accepted ? TRUE : FALSE);
    EXPECT_EQ(dialog_.number, c.accepted ? c.value : 7);
    ASSERT_EQ(plat::MessageBoxes().size(), c.accepted ? 0U : 1U);
    if (!c.accepted) {
      EXPECT_EQ(plat::MessageBoxes()[0].text, plat::kDdxNotANumber);
      EXPECT_EQ(GetFocus(), dialog_.GetDlgItem(ids::kEdit)->GetSafeHwnd());  // taken to the control
    }
  }
  dialog_.kind = ExchangeDialog::Kind::Integer;
  dialog_.SetDlgItemText(ids::kEdit, "2.5");
  // An integer exchange refuses a fraction with its own message; back() is the latest box, since
  // the list was not cleared here.
  EXPECT_FALSE(dialog_.UpdateData(TRUE));
  EXPECT_EQ(plat::MessageBoxes().back().text, plat::kDdxNotAnInteger);
}

TEST_F(DdxTest, ATextIsSetOnlyWhenItDiffers) {
  dialog_.kind = ExchangeDialog::Kind::Text;
  dialog_.text = "Walls";
  ASSERT_TRUE(dialog_.UpdateData(FALSE));
  // The second write finds the same text already there and sets nothing, so the change
  // notification is logged once.
  ASSERT_TRUE(dialog_.UpdateData(FALSE));
  EXPECT_EQ(dialog_.log, std::vector<std::string>{"edit changed"});  // once
  dialog_.SetDlgItemText(ids::kEdit, "Default");
  ASSERT_TRUE(dialog_.UpdateData(TRUE));
  EXPECT_EQ(dialog_.text, "Default");
}

TEST_F(DdxTest, ChecksAndRadioGroupsBothWays) {
  struct Case {
    ExchangeDialog::Kind kind;
    int stored;
    std::vector<UINT> checks;  // kCheck, then 20, 21, 22, 23
  };
  // A stored radio value of 2 checks 22 and -1 checks none; 23 stays checked throughout because it
  // belongs to the second group.
  const Case cases[] = {
      {ExchangeDialog::Kind::Check, 1, {1, 0, 0, 0, 1}},
      {ExchangeDialog::Kind::Radio, 2, {0, 0, 0, 1, 1}},
      {ExchangeDialog::Kind::Radio, -1, {0, 0, 0, 0, 1}},  // none checked
      {ExchangeDialog::Kind::Radio, 0, {0, 1, 0, 0, 1}},
  };
  dialog_.CheckDlgButton(ids::kRadioD, BST_CHECKED);  // another group, left alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Unchecked before each case so that a check left over from an earlier case cannot pass for a
    // written value.
    dialog_.CheckDlgButton(ids::kCheck, BST_UNCHECKED);
    dialog_.kind = c.kind;
    dialog_.integer = c.stored;
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    std::vector<UINT> checks{dialog_.IsDlgButtonChecked(ids::kCheck)};
    for (int id = ids::kRadioA; id <= ids::kRadioD; ++id) checks.push_back(dialog_.IsDlgButtonChecked(id));
    EXPECT_EQ(checks, c.checks);
    // 99 is overwritten only if reading back recovers the stored value, including -1 when no
    // button is checked.
    dialog_.integer = 99;
    ASSERT_TRUE(dialog_.UpdateData(TRUE));
    EXPECT_EQ(dialog_.integer, c.stored);
  }
}

}  // namespace
