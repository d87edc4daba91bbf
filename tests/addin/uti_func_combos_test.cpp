// The level and weight combo boxes of the option pages against the option
// key: what is refused, what is saved and what is shown.
#include <gtest/gtest.h>

#include <string>

#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/one_control_dialog.h"

namespace {

// Section and value names passed to every CUtiFunc call here and read back through CRegistry,
// under the root that SetUp installs.
constexpr const char* kSection = "Gridora\\CurrentOptions";
constexpr const char* kLevelValue = "BorderLevel";
constexpr const char* kWeightValue = "BorderWeight";
// GetInt default for a value that was never written. It lies outside every saved weight in these
// tests, so a missed write cannot pass as a result.
constexpr int kMissing = -99;

class AddinComboTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // CRegistry must point at a test root before any save. TearDown sets it back to an empty path
    // after each test.
    CRegistry::SetRoot(HKEY_CURRENT_USER, "Velmora\\VelmoraQNV8i");
    // Gives the combo a real window on a parent page. The CBS_DROPDOWN style keeps its edit part
    // editable, so SetWindowText can put any text in it.
    gridora::testing::MakeOneControlDialog(page_, combo_, WC_COMBOBOX, CBS_DROPDOWN);
  }
  void TearDown() override {
    CRegistry::SetRoot(HKEY_CURRENT_USER, "");
    MachineTest::TearDown();
  }
  // Reads the edit text, which is what the user sees whether or not a list entry is selected.
  std::string Shown() const {
    std::string text;
    combo_.GetWindowText(text);
    return text;
  }
  CDialog page_;
  CComboBox combo_;
};

// Each refused character is put inside otherwise valid text in turn. The save must return 0, show
// exactly one box listing all eleven characters, and write nothing, which the 'none' default of
// GetString reveals.
TEST_F(AddinComboTest, EachOfTheElevenCharactersIsRefusedWithTheMessage) {
  const std::string refused = "<>/\":?*|,=`";
  const std::string message =
      "Invalid characters in layer name.\n\nThe following characters are not valid in layer names:\n" + refused;
  for (const char ch : refused) {
    SCOPED_TRACE(std::string(1, ch));
    // Cleared on each pass so the size check counts only this character's box.
    plat::ClearMessageBoxes();
    combo_.SetWindowText(("Level" + std::string(1, ch) + "1").c_str());
    EXPECT_EQ(CUtiFunc::SaveLevelCombo(combo_, kSection, kLevelValue), 0);
    ASSERT_EQ(plat::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::MessageBoxes()[0].text, message);
    EXPECT_EQ(CRegistry::GetString(kSection, kLevelValue, "none"), "none");
  }
}

TEST_F(AddinComboTest, AValidLevelNameIsSavedTrimmedAndShownBack) {
  // Surrounding blanks are trimmed on save: ' Level 1 ' is stored as 'Level 1', with result 1 and
  // no box.
  combo_.SetWindowText(" Level 1 ");
  EXPECT_EQ(CUtiFunc::SaveLevelCombo(combo_, kSection, kLevelValue), 1);
  EXPECT_EQ(CRegistry::GetString(kSection, kLevelValue, ""), "Level 1");
  EXPECT_TRUE(plat::MessageBoxes().empty());

  combo_.SetWindowText("");
  CUtiFunc::LoadLevelCombo(combo_, kSection, kLevelValue, "Default");
  EXPECT_EQ(Shown(), "Level 1");
  // A missing value shows the default given to LoadLevelCombo instead.
  CUtiFunc::LoadLevelCombo(combo_, kSection, "Missing", "Default");
  EXPECT_EQ(Shown(), "Default");
  CUtiFunc::SetLevelComboText(combo_, "Active*");  // the active level shows empty
  EXPECT_EQ(Shown(), "");
}

TEST_F(AddinComboTest, WeightTextsAreSavedAsNumbers) {
  struct Case {
    const char* text;
    int saved;
  };
  // A weight is read as a leading number after blanks, so ' 4 thick' gives 4 and 'x' or empty text
  // gives 0. 'bylevel' in any case and a negative number such as -2 both store -1.
  const Case cases[] = {{"bylevel", -1}, {"ByLevel", -1}, {"3", 3}, {" 4 thick", 4}, {"-2", -1}, {"x", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    combo_.SetWindowText(c.text);
    CUtiFunc::SaveWeightCombo(combo_, kSection, kWeightValue);
    EXPECT_EQ(CRegistry::GetInt(kSection, kWeightValue, kMissing), c.saved);
  }
}

TEST_F(AddinComboTest, ByLevelSelectsItsEntryAndOtherWeightsShowTheirNumber) {
  // The list holds ByLevel then 0, 1, 2. Weight 2 is shown as plain text with no selection
  // (CB_ERR), while -1 selects entry 0.
  for (const char* item : {"ByLevel", "0", "1", "2"}) combo_.AddString(item);
  CUtiFunc::ShowWeightInCombo(combo_, 2);
  EXPECT_EQ(Shown(), "2");
  EXPECT_EQ(combo_.GetCurSel(), CB_ERR);
  CUtiFunc::ShowWeightInCombo(combo_, -1);  // found by wrapping round to the first entry
  EXPECT_EQ(combo_.GetCurSel(), 0);
  EXPECT_EQ(Shown(), "ByLevel");

  // A stored 5 has no list entry and still shows as its number. A missing value falls back to the
  // -1 default and so to ByLevel.
  CRegistry::SetInt(kSection, kWeightValue, 5);
  CUtiFunc::LoadWeightCombo(combo_, kSection, kWeightValue, -1);
  EXPECT_EQ(Shown(), "5");
  CUtiFunc::LoadWeightCombo(combo_, kSection, "Missing", -1);
  EXPECT_EQ(Shown(), "ByLevel");
}

TEST_F(AddinComboTest, AWeightDefaultGivenAsTextIsReadAsAWeight) {
  for (const char* item : {"ByLevel", "0", "1"}) combo_.AddString(item);
  struct Case {
    const char* defaultText;
    const char* shown;
  };
  // Default text is read the same way as typed weight text: 'BYLEVEL' and '-3' give ByLevel, '7'
  // gives 7, and unreadable 'none' gives 0.
  const Case cases[] = {{"BYLEVEL", "ByLevel"}, {"-3", "ByLevel"}, {"7", "7"}, {"none", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultText);
    combo_.SetWindowText("");
    CUtiFunc::LoadWeightComboText(combo_, kSection, "Missing", c.defaultText);
    EXPECT_EQ(Shown(), c.shown);
  }
  // A stored value takes precedence over the text default.
  CRegistry::SetInt(kSection, kWeightValue, 1);
  CUtiFunc::LoadWeightComboText(combo_, kSection, kWeightValue, "ByLevel");
  EXPECT_EQ(Shown(), "1");
}

}  // namespace
