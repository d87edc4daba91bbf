// The combo box: entries, selection with the edit text, and searches that
// start after an index and wrap round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/one_control_dialog.h"

namespace {

class ComboBoxTest : public gridora::testing::MachineTest {
 protected:
  // Each test gets a fresh drop-down combo with no sort style, so entries keep the order added: 0
  // "ByLevel", 1 "0", 2 "1", 3 "bylevel 2", 4 "3".
  void SetUp() override {
    MachineTest::SetUp();
    gridora::testing::MakeOneControlDialog(dialog_, combo_, WC_COMBOBOX, CBS_DROPDOWN);
    for (const char* item : {"ByLevel", "0", "1", "bylevel 2", "3"}) combo_.AddString(item);
  }
  // Reads the edit field, which SelectString and SetCurSel are expected to fill with the chosen
  // entry.
  std::string Text() const {
    std::string text;
    combo_.GetWindowText(text);
    return text;
  }
  CDialog dialog_;
  CComboBox combo_;
};

TEST_F(ComboBoxTest, SelectStringSearchesAfterTheStartAndWrapsRound) {
  struct Case {
    int startAfter;
    const char* prefix;
    int expected;
  };
  // A start of -1 searches from the top. In the last case "ByLevel 2" is longer than entry 0, so
  // only entry 3 has it as a prefix.
  const Case cases[] = {
      {-1, "bylevel", 0},  // the whole list, ignoring case
      {0, "BYLEVEL", 3},   // after the first entry
      {3, "ByLevel", 0},   // wraps round to the top
      {4, "3", 4},         // wraps all the way to the start entry itself
      {-1, "ByLevel 2", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(combo_.SelectString(c.startAfter, c.prefix), c.expected);
    EXPECT_EQ(combo_.GetCurSel(), c.expected);
    std::string item;
    combo_.GetLBText(c.expected, item);
    EXPECT_EQ(Text(), item);  // the edit field shows the entry
  }
}

TEST_F(ComboBoxTest, AFailedSearchKeepsSelectionAndText) {
  // Entry 2 is "1", which is why the unchanged text is checked against "1".
  ASSERT_EQ(combo_.SetCurSel(2), 2);
  EXPECT_EQ(combo_.SelectString(-1, "7"), CB_ERR);
  EXPECT_EQ(combo_.GetCurSel(), 2);
  EXPECT_EQ(Text(), "1");
  // FindStringExact needs the whole entry, still ignoring case, so the prefix "bylev" matches
  // nothing.
  EXPECT_EQ(combo_.FindStringExact(-1, "bylevel"), 0);
  EXPECT_EQ(combo_.FindStringExact(-1, "bylev"), CB_ERR);
}

TEST_F(ComboBoxTest, EntriesAreInsertedDeletedAndCleared) {
  combo_.SetCurSel(1);
  // Inserting at 0 pushes the selected entry "0" from index 1 to 2.
  EXPECT_EQ(combo_.InsertString(0, "first"), 0);
  EXPECT_EQ(combo_.GetCurSel(), 2);  // the selection follows its entry
  // Deleting the selected entry returns the five entries left and clears the selection.
  EXPECT_EQ(combo_.DeleteString(2), 5);
  EXPECT_EQ(combo_.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo_.DeleteString(9), CB_ERR);
  EXPECT_EQ(combo_.SetCurSel(9), CB_ERR);
  std::string item = "marker";
  combo_.GetLBText(9, item);
  EXPECT_EQ(item, "");
  combo_.SetWindowText("12");
  EXPECT_EQ(Text(), "12");  // an edit-style combo takes any text
  combo_.ResetContent();
  EXPECT_EQ(combo_.GetCount(), 0);
}

}  // namespace

namespace {

class SortedComboTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Starts empty, with sorting on, so each AddString returns the place the entry is sorted into.
    gridora::testing::MakeOneControlDialog(dialog_, combo_, WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT);
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int index = 0; index < combo_.GetCount(); ++index) {
      std::string item;
      combo_.GetLBText(index, item);
      items.push_back(item);
    }
    return items;
  }
  CDialog dialog_;
  CComboBox combo_;
};

TEST_F(SortedComboTest, AddStringSortsWithoutCaseAndInsertStringNever) {
  struct Case {
    const char* text;
    int index;
  };
  // Trace: "default" goes before "Walls", "Doors" between them, "walls" after its equal "Walls",
  // "" at the top, and "Zeta" last of six.
  const Case cases[] = {{"Walls", 0}, {"default", 0}, {"Doors", 1}, {"walls", 3}, {"", 0}, {"Zeta", 5}};
  for (const Case& c : cases) EXPECT_EQ(combo_.AddString(c.text), c.index) << c.text;
  EXPECT_EQ(Items(), (std::vector<std::string>{"", "default", "Doors", "Walls", "walls", "Zeta"}));
  EXPECT_EQ(combo_.InsertString(0, "zz"), 0);  // where it is told
  // With eight entries after "zz", -1 appends at the end, index 7.
  EXPECT_EQ(combo_.InsertString(-1, "aa"), 7);
}

TEST_F(SortedComboTest, ItemDataFollowsItsEntry) {
  combo_.SetItemData(combo_.AddString("m"), 13);
  combo_.SetItemData(combo_.AddString("b"), 2);
  // "a" sorts to index 0, pushing "b" to 1 and "m" to 2.
  combo_.AddString("a");  // moves both down
  EXPECT_EQ(combo_.GetItemData(1), 2U);
  EXPECT_EQ(combo_.GetItemData(2), 13U);
  // Returns the two entries left. The data 13 moves up with "m" to index 1.
  EXPECT_EQ(combo_.DeleteString(1), 2);
  EXPECT_EQ(combo_.GetItemData(1), 13U);
  EXPECT_EQ(combo_.GetItemData(5), static_cast<DWORD_PTR>(CB_ERR));
}

TEST_F(SortedComboTest, SelectingOutOfRangeLeavesNoSelectionAndNoText) {
  for (const char* item : {"a", "b"}) combo_.AddString(item);
  for (int index : {-1, 2, 50}) {
    // The selection is set again each time, so each failed call is seen to clear it.
    ASSERT_EQ(combo_.SetCurSel(1), 1);
    EXPECT_EQ(combo_.SetCurSel(index), CB_ERR) << index;
    EXPECT_EQ(combo_.GetCurSel(), CB_ERR);
    std::string text;
    combo_.GetWindowText(text);
    EXPECT_EQ(text, "");
  }
}

}  // namespace
