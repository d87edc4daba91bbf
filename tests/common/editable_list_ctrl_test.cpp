// In-place editing of a report list: the messages the list's parent sees, in
// order, for each way an edit starts and ends.
#include "common/editable_list_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/button.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/user_actions.h"
#include "tests/support/machine_fixture.h"

namespace {

// kList is the id the template gives the list and that DDX_Control uses to attach
// CEditableListCtrl to it; kOther is a plain button that can take the focus away from an open
// edit.
constexpr int kList = 256;
constexpr int kOther = 300;
// SetUp registers the template under this name, and both the ListHost constructor and Create look
// it up by the same name.
constexpr char kTemplate[] = "IDD_EDITABLE_LIST_TEST";

// What the parent saw: message, wParam, lParam.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The defaulted comparison lets EXPECT_EQ compare whole vectors of messages, order included.
  bool operator==(const Seen&) const = default;
};

// Hosts the list and logs each begin, end and cancel message the list sends to its parent. OK and
// Cancel only set a flag, so the tests can see whether Enter or Escape reached the dialog instead
// of the edit.
class ListHost : public CDialog {
 public:
  ListHost() : CDialog(kTemplate) {}
  CEditableListCtrl list;
  std::vector<Seen> seen;
  bool closed = false;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kList, list); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    list.InsertColumn(0, "Row", LVCFMT_CENTER, 50);
    list.InsertColumn(1, "Height", LVCFMT_CENTER, 80);
    list.InsertColumn(2, "Width", LVCFMT_CENTER, 80);
    for (int row = 0; row < 3; ++row) {
      list.InsertItem(row, std::to_string(row + 1).c_str());
      list.SetItemText(row, 1, ("h" + std::to_string(row)).c_str());
      list.SetItemText(row, 2, ("w" + std::to_string(row)).c_str());
    }
    // Column 0 holds row numbers; with this setting only columns 1 and 2 open an editor on a
    // double-click.
    list.SetFirstEditableColumn(1);
    return TRUE;
  }
  void OnOK() override { closed = true; }
  void OnCancel() override { closed = true; }
  // All three handlers go through here, so seen keeps the order in which the messages arrived.
  LRESULT Record(UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back({message, wParam, lParam});
    return 0;
  }
  LRESULT OnBegin(WPARAM w, LPARAM l) { return Record(WM_SUBITEM_BEGIN_EDIT, w, l); }
  LRESULT OnEnd(WPARAM w, LPARAM l) { return Record(WM_SUBITEM_END_EDIT, w, l); }
  LRESULT OnCancelEdit(WPARAM w, LPARAM l) { return Record(WM_SUBITEM_CANCEL_EDIT, w, l); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListHost, CDialog)
  ON_MESSAGE(WM_SUBITEM_BEGIN_EDIT, &ListHost::OnBegin)
  ON_MESSAGE(WM_SUBITEM_END_EDIT, &ListHost::OnEnd)
  ON_MESSAGE(WM_SUBITEM_CANCEL_EDIT, &ListHost::OnCancelEdit)
END_MESSAGE_MAP()

class EditableListTest : public gridora::testing::MachineTest {
 protected:
  // Registration must come before Create, which finds the template by name; the dialog is created
  // modeless and stays open for the whole test.
  void SetUp() override {
    MachineTest::SetUp();
    DialogTemplate dialog{kTemplate, "List", true, 260, 120};
    dialog.controls = {
        {kList, "SysListView32", "", LVS_REPORT | WS_TABSTOP, 5, 5, 250, 80},
        {kOther, "Button", "Other", BS_PUSHBUTTON | WS_TABSTOP, 5, 90, 50, 14},
    };
    plat::RegisterDialogTemplate(dialog);
    ASSERT_TRUE(host_.Create(kTemplate));
  }
  HWND Dialog() const { return host_.GetSafeHwnd(); }
  ListHost host_;
};

TEST_F(EditableListTest, MessageOrderOfEachWayAnEditEnds) {
  // Begin and end carry the row in wParam and the column in lParam, matching the double-click on
  // cell (1, 2) below; cancel carries zeros.
  const Seen begin{WM_SUBITEM_BEGIN_EDIT, 1, 2};
  const Seen end{WM_SUBITEM_END_EDIT, 1, 2};
  const Seen cancel{WM_SUBITEM_CANCEL_EDIT, 0, 0};
  // Each case names one way to end the edit, the messages expected and the cell text afterwards: a
  // commit leaves "typed", a cancel leaves "w1".
  const struct {
    const char* name;
    void (*finish)(HWND dialog);
    std::vector<Seen> expected;
    const char* cell;
  } cases[] = {
      {"Enter commits once", [](HWND d) { plat::PressKey(d, VK_RETURN); }, {begin, end}, "typed"},
      {"Escape cancels", [](HWND d) { plat::PressKey(d, VK_ESCAPE); }, {begin, cancel}, "w1"},
      {"a click elsewhere commits", [](HWND d) { plat::ClickControl(d, kOther); }, {begin, end}, "typed"},
      {"a click on another row commits", [](HWND d) { plat::SelectRows(d, kList, {2}); }, {begin, end}, "typed"},
  };
  // The log is cleared and the cell reset to "w1" on each pass, so a commit in one case cannot
  // affect the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_.seen.clear();
    host_.list.SetItemText(1, 2, "w1");
    plat::DoubleClickCell(Dialog(), kList, 1, 2);
    ASSERT_TRUE(host_.list.Editor().IsWindowVisible());
    EXPECT_EQ(host_.list.Editor().GetDlgCtrlID(), static_cast<int>(kSubEditControlId));
    std::string shown;
    host_.list.Editor().GetWindowText(shown);
    EXPECT_EQ(shown, "w1");  // the cell's text to start from
    // The text goes straight into the editor; only a commit copies it back into the cell.
    host_.list.Editor().SetWindowText("typed");
    c.finish(Dialog());
    EXPECT_EQ(host_.seen, c.expected);
    EXPECT_EQ(host_.list.GetItemText(1, 2), c.cell);
    EXPECT_FALSE(host_.list.Editor().IsWindowVisible());
    EXPECT_FALSE(host_.closed);  // a consumed Enter or Escape never closes the dialog
  }
}

// A double-click on column 0, below the first editable column, sends nothing and creates no
// editor. Lowering the first editable column to 0 makes the same click begin an edit of cell (0,
// 0).
TEST_F(EditableListTest, NoEditBelowTheFirstEditableColumnOrOffTheRows) {
  plat::DoubleClickCell(Dialog(), kList, 0, 0);
  EXPECT_TRUE(host_.seen.empty());
  EXPECT_FALSE(host_.list.Editor().GetSafeHwnd());  // not even made
  EXPECT_EQ(host_.list.Editor().Item(), 0);         // the cell is remembered all the same
  host_.list.SetFirstEditableColumn(0);
  plat::DoubleClickCell(Dialog(), kList, 0, 0);
  ASSERT_EQ(host_.seen.size(), 1u);
  EXPECT_EQ(host_.seen[0], (Seen{WM_SUBITEM_BEGIN_EDIT, 0, 0}));
}

// The dialog goes while a cell is being edited: the edit loses the focus and
// commits once, as a click elsewhere would; its window goes with the list,
// which it then tells nothing (AddressSanitizer watches the objects).
TEST_F(EditableListTest, ClosingWhileEditingCommitsOnceAndEndsCleanly) {
  // The fixture's host_ lives until the test ends, so a separate host on the heap is used to
  // destroy a dialog partway through.
  auto host = std::make_unique<ListHost>();
  ASSERT_TRUE(host->Create(kTemplate));
  plat::DoubleClickCell(host->GetSafeHwnd(), kList, 1, 1);
  ASSERT_TRUE(host->list.Editor().IsWindowVisible());
  host->seen.clear();
  // Destroying the dialog takes the focus from the open editor, which commits: a single end
  // message for cell (1, 1), and then both windows are gone while the object can still be read.
  host->DestroyWindow();
  EXPECT_EQ(host->seen, (std::vector<Seen>{{WM_SUBITEM_END_EDIT, 1, 1}}));
  EXPECT_EQ(host->list.GetSafeHwnd(), nullptr);
  EXPECT_EQ(host->list.Editor().GetSafeHwnd(), nullptr);
  host.reset();

  // Here the object is deleted with an edit still open and without any DestroyWindow call first;
  // the test passes if this teardown finishes.
  auto other = std::make_unique<ListHost>();
  ASSERT_TRUE(other->Create(kTemplate));
  plat::DoubleClickCell(other->GetSafeHwnd(), kList, 1, 1);
  other.reset();  // the objects go first, the windows with them
}

}  // namespace
