// Notifications: what reaches a dialog's message map for the user's actions
// and for the program's own changes, and reflection to the control first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/user_actions.h"
#include "tests/platform/dialogs/logging_dialog.h"
#include "tests/support/machine_fixture.h"

namespace {

using gridora::testing::LoggingDialog;
namespace ids = gridora::testing;

// Drives the logging dialog through user actions and program calls and compares what its message
// map logs. The fixture shows the dialog, fills the drop-down list and the multi-selection list,
// and binds wrappers lazily through Bound. Other tests add a reflecting combo, a derived map, a
// run-time cell editor and a self-editing list bound in the exchange. User actions on missing,
// hidden, disabled or unsuitable controls throw UserActionError and log nothing.
class NotificationsTest : public gridora::testing::MachineTest {
 public:
  void SetUp() override {
    MachineTest::SetUp();
    plat::RegisterDialogTemplate(gridora::testing::LoggingTemplate());
    ASSERT_TRUE(dialog_.Create(gridora::testing::kLoggingTemplate));
    // Shown because user actions refuse hidden controls.
    dialog_.ShowWindow(SW_SHOW);
    Combo(ids::kListCombo).AddString("one");
    Combo(ids::kListCombo).AddString("two");
    CListCtrl& list = List();
    list.InsertColumn(0, "Row", LVCFMT_LEFT, 50);
    list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
    for (const char* row : {"1", "2", "3"}) list.InsertItem(list.GetItemCount(), row);
    // Clears anything the filling logged, so each test starts from an empty log.
    dialog_.log.clear();
  }
  HWND Hwnd() const { return dialog_.GetSafeHwnd(); }
  CComboBox& Combo(int id) { return *static_cast<CComboBox*>(Bound(id, combos_)); }
  CListCtrl& List() { return *static_cast<CListCtrl*>(Bound(ids::kList, lists_)); }

  template <class T>
  CWnd* Bound(int id, std::vector<std::unique_ptr<T>>& objects) {
    for (auto& object : objects)
      if (object->GetDlgCtrlID() == id) return object.get();
    objects.push_back(std::make_unique<T>());
    EXPECT_TRUE(objects.back()->SubclassDlgItem(static_cast<UINT>(id), &dialog_));
    return objects.back().get();
  }

  // Declared before dialog_, so the wrappers are destroyed after the dialog and its windows.
  std::vector<std::unique_ptr<CComboBox>> combos_;
  std::vector<std::unique_ptr<CListCtrl>> lists_;
  LoggingDialog dialog_;
};

// The user's actions notify; of the program's changes, an edit's text and a
// list row's state do.
TEST_F(NotificationsTest, UserActionsAndSomeProgramChangesNotify) {
  struct Case {
    const char* name;
    std::function<void(NotificationsTest&)> act;
    std::vector<std::string> expected;
  };
  // Cases run in order on one dialog, so the row selected in "row click" is the one deselected in
  // "cell double click". Points are cell centres in list pixels: row 1, column 0 is x 25 of the
  // 50-pixel column and y 36 + 8 = 44; row 2, column 1 is x 50 + 40 = 90 and y 52 + 8 = 60.
  const Case cases[] = {
      {"click check", [](NotificationsTest& t) { plat::ClickControl(t.Hwnd(), ids::kCheck); }, {"check clicked"}},
      {"program check", [](NotificationsTest& t) { t.dialog_.CheckDlgButton(ids::kCheck, BST_CHECKED); }, {}},
      {"click radio", [](NotificationsTest& t) { plat::ClickControl(t.Hwnd(), ids::kRadioE); }, {"radio 24"}},
      {"user pick", [](NotificationsTest& t) { plat::PickItem(t.Hwnd(), ids::kListCombo, "TWO"); }, {"combo selection"}},
      {"program selection", [](NotificationsTest& t) { t.Combo(ids::kListCombo).SetCurSel(1); }, {}},
      {"user typing", [](NotificationsTest& t) { plat::TypeText(t.Hwnd(), ids::kEdit, "2.5"); }, {"edit changed"}},
      {"program text", [](NotificationsTest& t) { t.dialog_.SetDlgItemText(ids::kEdit, "x"); }, {"edit changed"}},
      {"typing in a combo", [](NotificationsTest& t) { plat::TypeText(t.Hwnd(), ids::kSortedCombo, "7"); },
       {"combo typed"}},
      {"row click", [](NotificationsTest& t) { plat::SelectRows(t.Hwnd(), ids::kList, {1}); },
       {"list row 1 state 0->3", "list click 1,0 at 25,44"}},
      {"cell double click", [](NotificationsTest& t) { plat::DoubleClickCell(t.Hwnd(), ids::kList, 2, 1); },
       {"list row 1 state 3->0", "list row 2 state 0->3", "list click 2,1 at 90,60",
        "list double click 2,1 at 90,60"}},
      {"program row state", [](NotificationsTest& t) { t.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED); },
       {"list row 0 state 0->2"}},
      {"menu command", [](NotificationsTest& t) { t.dialog_.SendMessage(WM_COMMAND, ids::kMenuCommand, 0); },
       {"menu command"}},
  };
  // The pick of "TWO" finds the item "two", so PickItem matches text regardless of case; a program
  // selection or check logs nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.log.clear();
    c.act(*this);
    EXPECT_EQ(dialog_.log, c.expected);
  }
}

// A control that takes its own notification keeps it from the parent.
class SelfSortingCombo : public CComboBox {
 public:
  int seen = 0;
  // Reached through reflection, so the parent's map never sees this selection change.
  void OnReflectedChange() { ++seen; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfSortingCombo, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &SelfSortingCombo::OnReflectedChange)
END_MESSAGE_MAP()

TEST_F(NotificationsTest, AReflectedNotificationStaysWithTheControl) {
  SelfSortingCombo combo;
  ASSERT_TRUE(combo.SubclassDlgItem(ids::kSortedCombo, &dialog_));
  // The sorted combo gets "b" so that PickItem has an item to find.
  combo.AddString("b");
  plat::PickItem(Hwnd(), ids::kSortedCombo, "b");
  EXPECT_EQ(combo.seen, 1);
  EXPECT_TRUE(dialog_.log.empty());
}

// A derived map ends in its base's: the base's entries still work, the
// derived class's come first.
class DerivedLogging : public LoggingDialog {
 public:
  void OnCheckFirst() { log.push_back("derived check"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedLogging, LoggingDialog)
  ON_BN_CLICKED(ids::kCheck, &DerivedLogging::OnCheckFirst)
END_MESSAGE_MAP()

TEST_F(NotificationsTest, ADerivedMapComesBeforeItsBase) {
  // The derived entry for kCheck takes the place of the base's, since "check clicked" is absent,
  // while the radio click still reaches the base's range entry.
  DerivedLogging derived;
  ASSERT_TRUE(derived.Create(gridora::testing::kLoggingTemplate));
  derived.ShowWindow(SW_SHOW);
  plat::ClickControl(derived.GetSafeHwnd(), ids::kCheck);
  plat::ClickControl(derived.GetSafeHwnd(), ids::kRadioB);
  EXPECT_EQ(derived.log, (std::vector<std::string>{"derived check", "radio 21"}));
}

TEST_F(NotificationsTest, RadioButtonsClearTheirGroupOnly) {
  // Checks kRadioD first so that the second group has a checked button to keep or lose.
  plat::ClickControl(Hwnd(), ids::kRadioD);
  struct Case {
    int click;
    std::vector<UINT> checks;  // 20 to 24
  };
  // Clicking 20 or 22 leaves 23 checked; clicking 24 clears 23 but not 22.
  const Case cases[] = {
      {ids::kRadioA, {1, 0, 0, 1, 0}},
      {ids::kRadioC, {0, 0, 1, 1, 0}},
      {ids::kRadioE, {0, 0, 1, 0, 1}},
      {ids::kRadioC, {0, 0, 1, 0, 1}},  // clicking the checked one keeps it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    plat::ClickControl(Hwnd(), c.click);
    std::vector<UINT> checks;
    for (int id = ids::kRadioA; id <= ids::kRadioE; ++id) checks.push_back(dialog_.IsDlgButtonChecked(id));
    EXPECT_EQ(checks, c.checks);
  }
  // Looks only at 20 to 22, of which 22 is checked.
  EXPECT_EQ(dialog_.GetCheckedRadioButton(ids::kRadioA, ids::kRadioC), ids::kRadioC);
}

TEST_F(NotificationsTest, AClickMovesTheFocusAndHidingTheFocusGivesItToTheParent) {
  plat::ClickControl(Hwnd(), ids::kCheck);
  EXPECT_EQ(GetFocus(), GetDlgItem(Hwnd(), ids::kCheck));
  plat::SelectRows(Hwnd(), ids::kList, {0});
  EXPECT_EQ(GetFocus(), GetDlgItem(Hwnd(), ids::kList));
  // Hiding the focused list passes the focus to the dialog itself.
  ShowWindow(GetDlgItem(Hwnd(), ids::kList), SW_HIDE);
  EXPECT_EQ(GetFocus(), Hwnd());
}

TEST_F(NotificationsTest, UnusableControlsFailTheUserActionLoudly) {
  struct Case {
    int id;
    const char* why;
  };
  const Case cases[] = {
      {999, "missing"},
      {ids::kHiddenButton, "hidden"},
      {ids::kDisabledButton, "disabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      // The error names why, so its message must contain the case's word.
      plat::ClickControl(Hwnd(), c.id);
      ADD_FAILURE() << "no failure";
    } catch (const plat::UserActionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
    }
  }
  // A read-only edit and a drop-down list without an edit box refuse typing, and "three" is not an
  // item of the list.
  EXPECT_THROW(plat::TypeText(Hwnd(), ids::kReadOnlyEdit, "x"), plat::UserActionError);
  EXPECT_THROW(plat::TypeText(Hwnd(), ids::kListCombo, "x"), plat::UserActionError);
  EXPECT_THROW(plat::PickItem(Hwnd(), ids::kListCombo, "three"), plat::UserActionError);
  // None of the refused actions reached the map.
  EXPECT_TRUE(dialog_.log.empty());
}

}  // namespace

namespace {

// An editor made at run time over a list, as an in-place cell editor is:
// focus handlers from the map, the key taken before the dialog sees it.
class CellEditor : public CEdit {
 public:
  std::vector<std::string>* log = nullptr;
  // Selects the whole text on gaining focus, so "2.5" is selected from 0 to 3.
  void OnSetFocus(CWnd* oldWnd) {
    CEdit::OnSetFocus(oldWnd);
    SetSel(0, -1);
    log->push_back("editor focus");
  }
  // Hides itself and logs its text when the focus leaves.
  void OnKillFocus(CWnd* newWnd) {
    CEdit::OnKillFocus(newWnd);
    ShowWindow(SW_HIDE);
    std::string text;
    GetWindowText(text);
    log->push_back("editor left with " + text);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CellEditor, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

TEST_F(NotificationsTest, FocusHandlersOfAControlMadeAtRunTime) {
  CellEditor editor;
  editor.log = &dialog_.log;
  // Row 1, column 1 of the fixture's list: columns of 50 and 80 pixels put column 1 at 50 to 130,
  // and row 1 spans 36 to 52.
  const RECT cell{50, 36, 130, 52};
  // Without WS_VISIBLE the editor starts hidden; its parent is the list, not the dialog, and its
  // id is 3999.
  ASSERT_TRUE(editor.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, cell, &List(), 3999));
  editor.SetFont(List().GetFont());
  EXPECT_EQ(editor.GetParent(), &List());
  EXPECT_FALSE(editor.IsWindowVisible());  // made hidden
  editor.SetWindowText("2.5");
  editor.ShowWindow(SW_SHOW);
  editor.SetFocus();
  int start = 0, end = 0;
  editor.GetSel(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 3));
  plat::ClickControl(Hwnd(), ids::kCheck);  // leaving by a click elsewhere
  // The loss of focus is logged before the click's notification.
  EXPECT_EQ(dialog_.log, (std::vector<std::string>{"editor focus", "editor left with 2.5", "check clicked"}));
  EXPECT_FALSE(editor.IsWindowVisible());

  editor.ShowWindow(SW_SHOW);
  editor.SetFocus();
  dialog_.log.clear();
  // Destroying the dialog with the editor focused takes the focus away once, and the editor goes
  // with the windows above it.
  dialog_.DestroyWindow();  // closing while editing
  EXPECT_EQ(dialog_.log, std::vector<std::string>{"editor left with 2.5"});
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindow(editor.GetSafeHwnd()));
}

}  // namespace

namespace {

// A list that edits its cells itself: it fills itself when bound and takes
// its own double clicks, as an editable list does.
class SelfEditingList : public CListCtrl {
 public:
  std::vector<std::string> seen;
  // Records the row and column and sets the result to 0; reflection keeps the notification from
  // the parent.
  void OnDblClick(NMHDR* header, LRESULT* result) {
    const auto* item = reinterpret_cast<NMITEMACTIVATE*>(header);
    seen.push_back("edit " + std::to_string(item->iItem) + "," + std::to_string(item->iSubItem));
    *result = 0;
  }

 protected:
  // Runs when DDX_Control binds the list, with the window already attached, so it can add columns
  // and a row.
  void PreSubclassWindow() override {
    CListCtrl::PreSubclassWindow();
    InsertColumn(0, "Column", LVCFMT_CENTER, 50);
    InsertColumn(1, "Width", LVCFMT_CENTER, 80);
    InsertItem(0, "A");
    seen.push_back(GetSafeHwnd() ? "bound" : "no window");
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfEditingList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &SelfEditingList::OnDblClick)
END_MESSAGE_MAP()

class BindingDialog : public LoggingDialog {
 public:
  SelfEditingList list;

 protected:
  // Binds kSingleList, not kList, so LoggingDialog's list entries do not apply here.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, ids::kSingleList, list); }
};

TEST_F(NotificationsTest, AReflectedListNotificationStaysWithTheListBoundInTheExchange) {
  BindingDialog bound;
  ASSERT_TRUE(bound.Create(gridora::testing::kLoggingTemplate));
  bound.ShowWindow(SW_SHOW);
  // The one row added in PreSubclassWindow.
  ASSERT_EQ(bound.list.GetItemCount(), 1);
  plat::DoubleClickCell(bound.GetSafeHwnd(), ids::kSingleList, 0, 1);
  EXPECT_EQ(bound.list.seen, (std::vector<std::string>{"bound", "edit 0,1"}));
  EXPECT_TRUE(bound.log.empty());  // NM_CLICK has no entry; NM_DBLCLK stayed with the list
}

}  // namespace
