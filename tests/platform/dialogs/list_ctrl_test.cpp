// The report list: its documented geometry (hit tests and cell rectangles),
// rows and cells, and selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/list_ctrl.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/one_control_dialog.h"

namespace {

// Checks the report-view list against a fixed geometry: a 20-pixel header, 16-pixel rows and
// columns 80, 60 and 40 pixels wide, set up in SetUp with rows "10", "12" and "14". Hit tests and
// sub-item rectangles follow from that layout, with right and bottom edges exclusive. Later tests
// cover inserting, editing and deleting rows, selection walks, single selection and keyboard
// focus. Column reads one column of every row so that a test can compare whole columns.
class ListCtrlTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    gridora::testing::MakeOneControlDialog(dialog_, list_, WC_LISTVIEW, LVS_REPORT);
    list_.InsertColumn(0, "Excel Points", LVCFMT_CENTER, 80);
    list_.InsertColumn(1, "Height", LVCFMT_CENTER, 60);
    list_.InsertColumn(2, "Width", LVCFMT_CENTER, 40);
    // Inserting at GetItemCount appends, so the rows keep this order.
    for (const char* points : {"10", "12", "14"}) list_.InsertItem(list_.GetItemCount(), points);
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> cells;
    for (int row = 0; row < list_.GetItemCount(); ++row) cells.push_back(list_.GetItemText(row, column));
    return cells;
  }
  CDialog dialog_;
  CListCtrl list_;
};

TEST_F(ListCtrlTest, HitTestsFollowTheDocumentedGeometry) {
  struct Case {
    POINT point;
    int item;
    int subItem;
    UINT flags;
  };
  // Rows start at y 20 and are 16 tall; columns span 0-80, 80-140 and 140-180. (80,36) is row
  // (36-20)/16 = 1 in column 1, while (180,30) is one pixel past the last column.
  const Case cases[] = {
      {{0, 20}, 0, 0, LVHT_ONITEMLABEL},      // first pixel of the first row
      {{79, 35}, 0, 0, LVHT_ONITEMLABEL},     // last pixel of the first cell
      {{80, 36}, 1, 1, LVHT_ONITEMLABEL},     // next column, next row
      {{179, 67}, 2, 2, LVHT_ONITEMLABEL},    // last pixel of the last cell
      {{10, 19}, -1, -1, LVHT_NOWHERE},       // in the header
      {{10, 68}, -1, -1, LVHT_NOWHERE},       // below the last row
      {{180, 30}, -1, -1, LVHT_NOWHERE},      // right of the last column
      {{-1, 30}, -1, -1, LVHT_NOWHERE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    LVHITTESTINFO info;
    info.pt = c.point;
    EXPECT_EQ(list_.SubItemHitTest(&info), c.item);
    EXPECT_EQ(info.iItem, c.item);
    EXPECT_EQ(info.iSubItem, c.subItem);
    EXPECT_EQ(info.flags, c.flags);
    UINT flags = 0;
    // HitTest reports the row alone, with the same flags as SubItemHitTest.
    EXPECT_EQ(list_.HitTest(c.point, &flags), c.item);
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(ListCtrlTest, CellRectanglesFollowTheDocumentedGeometry) {
  struct Case {
    int item;
    int subItem;
    int area;
    RECT rect;
  };
  const Case cases[] = {
      {0, 0, LVIR_LABEL, {0, 20, 80, 36}},
      {0, 0, LVIR_BOUNDS, {0, 20, 180, 36}},  // the label's bounds are the whole row
      {1, 1, LVIR_LABEL, {80, 36, 140, 52}},
      {2, 2, LVIR_BOUNDS, {140, 52, 180, 68}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + "," + std::to_string(c.subItem));
    RECT rect{};
    ASSERT_TRUE(list_.GetSubItemRect(c.item, c.subItem, c.area, rect));
    EXPECT_EQ(rect, c.rect);
  }
  RECT rect{};
  // Row 3 and column 3 are past the last, so no rectangle is given.
  EXPECT_FALSE(list_.GetSubItemRect(3, 0, LVIR_LABEL, rect));
  EXPECT_FALSE(list_.GetSubItemRect(0, 3, LVIR_LABEL, rect));
}

TEST_F(ListCtrlTest, InsertingAtOrPastTheEndAppendsAndCellsKeepTheirRow) {
  EXPECT_EQ(list_.InsertItem(99, "72"), 3);
  // Inserting at 1 moves "12" and "14" down to rows 2 and 3.
  EXPECT_EQ(list_.InsertItem(1, "11"), 1);
  // A negative index is refused with -1.
  EXPECT_EQ(list_.InsertItem(-1, "x"), -1);
  EXPECT_TRUE(list_.SetItemText(2, 1, "3"));
  // Row 4 is "72", appended by the first insert.
  EXPECT_TRUE(list_.SetItemText(4, 2, "1.8"));
  EXPECT_FALSE(list_.SetItemText(5, 1, "none"));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"10", "11", "12", "14", "72"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"", "", "3", "", ""}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"", "", "", "", "1.8"}));
  // Deleting row 0 moves every row up by one, so "3" is now in row 1.
  EXPECT_TRUE(list_.DeleteItem(0));
  EXPECT_EQ(list_.GetItemText(1, 1), "3");
  // A row that does not exist reads as an empty text.
  EXPECT_EQ(list_.GetItemText(9, 0), "");
  const std::string longText(700, 'w');  // longer than the first buffer tried
  list_.SetItemText(0, 1, longText.c_str());
  EXPECT_EQ(list_.GetItemText(0, 1), longText);
}

TEST_F(ListCtrlTest, SelectionWalksAndSingleSelection) {
  list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list_.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  std::vector<int> selected;
  // The walk yields each selected row in order and ends when the position comes back null.
  for (POSITION at = list_.GetFirstSelectedItemPosition(); at;) selected.push_back(list_.GetNextSelectedItem(at));
  EXPECT_EQ(selected, (std::vector<int>{0, 2}));
  EXPECT_EQ(list_.GetSelectedCount(), 2U);
  // Under single selection, selecting row 1 leaves it the only selected row.
  list_.ModifyStyle(0, LVS_SINGLESEL);
  list_.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list_.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list_.GetNextItem(1, LVNI_SELECTED), -1);
}

// With no row focused the keys start at the first; each moves the focus and
// leaves the row it reaches selected alone.
TEST_F(ListCtrlTest, ArrowKeysMoveTheFocusAndTheSelection) {
  // Row 2 starts selected but not focused, so the first Down goes to row 0 and clears row 2.
  list_.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  const struct {
    UINT key;
    int row;
  } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_HOME, 0}, {VK_UP, 0}, {VK_END, 2}};
  for (const auto& step : steps) {
    list_.SendMessage(WM_KEYDOWN, step.key);
    EXPECT_EQ(list_.GetNextItem(-1, LVNI_FOCUSED), step.row);
    EXPECT_EQ(list_.GetNextItem(-1, LVNI_SELECTED), step.row);
    EXPECT_EQ(list_.GetSelectedCount(), 1u);
  }
}

}  // namespace
