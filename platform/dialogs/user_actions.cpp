/*
 * Carries out scripted user actions on a live dialog by sending the window messages that a
 * person's input would produce. Each action first resolves its control through UsableControl,
 * which looks in the dialog and then in a property sheet's active page, and throws UserActionError
 * through Refuse when the control cannot be used. CheckedList and CheckedCombo add a class check
 * on top of that. The actions then focus the control, change it, and synthesise the WM_COMMAND
 * notifications the parent would receive. Nothing is kept between calls.
 */
#include "platform/dialogs/user_actions.h"

#include <set>

#include "platform/core/textconv.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/dialogs/list_ctrl.h"
#include "platform/dialogs/property_sheet.h"
#include "platform/dialogs/wnd.h"

namespace plat {
namespace {

// Every refusal names the dialog's title and the control id; a hidden control 1001 in 'Options'
// gives "dialog 'Options': control 1001 is hidden".
[[noreturn]] void Refuse(HWND dialog, int id, const std::string& why) {
  throw UserActionError("dialog '" + WindowTextOf(dialog) + "': control " + std::to_string(id) + " " + why);
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The property sheet's active page, when `dialog` is a sheet.
HWND ActivePageOf(HWND dialog) {
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(dialog));
  CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
  return page ? page->GetSafeHwnd() : nullptr;
}

// The ids of the controls an action can find, the dialog's and its active
// page's in order, for a message that names a control that is not there.
std::string ControlIds(HWND dialog) {
  const HWND page = ActivePageOf(dialog);
  std::set<int> ids;
  // Both the dialog and the active page are scanned, and a null page (a plain dialog) is skipped.
  // The page is itself a child of the sheet with an id, so it is left out, as are controls whose
  // id is 0 or less.
  for (HWND parent : {dialog, page}) {
    if (!parent) continue;
    for (HWND child : ChildWindows(parent))
      if (const int id = GetDlgCtrlID(child); id > 0 && child != page) ids.insert(id);
  }
  std::string text;
  // The set keeps the ids sorted, so finding 1002 and then 1001 gives "1001, 1002". A dialog with
  // no ids gives "none".
  for (int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
  return text.empty() ? "none" : text;
}

HWND CheckedList(HWND dialog, int id) {
  HWND list = UsableControl(dialog, id);
  if (!IsWindowClass(list, WC_LISTVIEW)) Refuse(dialog, id, "is no list");
  return list;
}

HWND CheckedCombo(HWND dialog, int id) {
  HWND combo = UsableControl(dialog, id);
  if (!IsWindowClass(combo, WC_COMBOBOX)) Refuse(dialog, id, "is no combo box");
  return combo;
}

// Builds the notification a control sends its parent: the control id in the low word, the code in
// the high word, and the control's handle as lParam.
void Command(HWND control, UINT code) {
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(control));
}

// The middle of a list cell, in the list's client coordinates.
LPARAM CellPoint(HWND dialog, HWND list, int id, int row, int column) {
  // LVM_GETSUBITEMRECT reads the rectangle kind from left and the column from top, so both are
  // preset; a successful call overwrites the rectangle with the cell's bounds.
  RECT rect{LVIR_LABEL, column, 0, 0};
  if (row < 0 || !SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)))
    Refuse(dialog, id, "has no cell " + std::to_string(row) + "," + std::to_string(column));
  // Takes the midpoint, packed the way mouse messages carry it. A cell from (10, 20) to (110, 40)
  // gives x 60 in the low word and y 30 in the high word.
  return MAKELPARAM(static_cast<WORD>((rect.left + rect.right) / 2), static_cast<WORD>((rect.top + rect.bottom) / 2));
}

// The button Enter presses: a focused push button, else the default one.
int EnterButton(HWND dialog, HWND focus) {
  // Only a push or default push button that has the focus inside this dialog counts. A focused
  // check box or radio button falls through to the dialog's default id.
  if (focus && IsWindowClass(focus, WC_BUTTON) && IsChild(dialog, focus)) {
    const DWORD kind = StyleOf(focus) & BS_TYPEMASK;
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) return GetDlgCtrlID(focus);
  }
  auto* object = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog));
  return object ? LOWORD(object->GetDefID()) : IDOK;
}

}  // namespace

HWND UsableControl(HWND dialog, int id) {
  // The checks run in order, so the error names the first failure: a destroyed dialog, then a
  // missing control (listing the ids that exist), then hidden, then disabled. A dialog control
  // wins over a page control with the same id.
  if (!IsWindow(dialog)) throw UserActionError("the dialog is gone");
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (HWND page = ActivePageOf(dialog)) control = GetDlgItem(page, id);
  }
  if (!control) Refuse(dialog, id, "is missing; its controls: " + ControlIds(dialog));
  if (!IsWindowVisible(control)) Refuse(dialog, id, "is hidden");
  if (!IsWindowEnabled(control)) Refuse(dialog, id, "is disabled");
  return control;
}

void ClickControl(HWND dialog, int id) {
  HWND control = UsableControl(dialog, id);
  // BM_CLICK lets the button run its own click handling. Any other control only takes the focus,
  // so clicking an edit changes no text.
  if (IsWindowClass(control, WC_BUTTON)) SendMessage(control, BM_CLICK, 0, 0);
  else SetFocus(control);
}

void TypeText(HWND dialog, int id, const std::string& text) {
  HWND control = UsableControl(dialog, id);
  if (IsWindowClass(control, WC_COMBOBOX)) {
    if ((StyleOf(control) & CBS_TYPEMASK) == CBS_DROPDOWNLIST) Refuse(dialog, id, "has no field to type in");
    SetFocus(control);
    // Clearing the selection (index -1) first keeps a listed entry from staying selected while the
    // field shows the typed text.
    SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(-1)), 0);
    SetWindowText(control, text.c_str());
    Command(control, CBN_EDITCHANGE);
    return;
  }
  if (!IsWindowClass(control, WC_EDIT)) Refuse(dialog, id, "takes no typing");
  if (StyleOf(control) & ES_READONLY) Refuse(dialog, id, "is read-only");
  SetFocus(control);
  // The range 0 to -1 selects all of the text, so the replacement types over everything instead of
  // inserting at the caret.
  SendMessage(control, EM_SETSEL, 0, -1);
  SendMessage(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void PickIndex(HWND dialog, int id, int index) {
  HWND combo = CheckedCombo(dialog, id);
  if (index < 0 || index >= static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0)))
    Refuse(dialog, id, "has no entry " + std::to_string(index));
  SetFocus(combo);
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Command(combo, CBN_SELENDOK);
  Command(combo, CBN_SELCHANGE);
}

void PickItem(HWND dialog, int id, const std::string& text) {
  HWND combo = CheckedCombo(dialog, id);
  const auto all = static_cast<WPARAM>(static_cast<std::intptr_t>(-1));
  const auto index = static_cast<int>(SendMessage(combo, CB_FINDSTRINGEXACT, all, reinterpret_cast<LPARAM>(text.c_str())));
  if (index < 0) Refuse(dialog, id, "has no entry '" + text + "'");
  // Goes through PickIndex so that the range check, the focus and the notifications match a pick
  // by index.
  PickIndex(dialog, id, index);
}

void SelectRows(HWND dialog, int id, const std::vector<int>& rows) {
  HWND list = CheckedList(dialog, id);
  bool first = true;
  for (int row : rows) {
    const LPARAM point = CellPoint(dialog, list, id, row, 0);
    // The first row is a plain click, which replaces the selection; later rows carry MK_CONTROL
    // and add to it. A row out of range throws from CellPoint after the earlier rows were already
    // clicked, and an empty vector clicks nothing.
    SendMessage(list, WM_LBUTTONDOWN, first ? MK_LBUTTON : MK_LBUTTON | MK_CONTROL, point);
    first = false;
  }
}

void DoubleClickCell(HWND dialog, int id, int row, int column) {
  HWND list = CheckedList(dialog, id);
  const LPARAM point = CellPoint(dialog, list, id, row, column);
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  // The button-down handling may destroy the list, for example by closing its dialog. In that case
  // the double-click is not sent.
  if (IsWindow(list)) SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
}

void PressKey(HWND dialog, UINT key) {
  if (!IsWindow(dialog)) throw UserActionError("the dialog is gone");
  HWND focus = GetFocus();
  if (!focus || (focus != dialog && !IsChild(dialog, focus))) focus = dialog;
  // A focus outside this dialog, or no focus, is replaced by the dialog. Windows with no attached
  // object are reached through a FromHandle wrapper, whose base PreTranslateMessage takes nothing.
  MSG msg{focus, WM_KEYDOWN, key, 0};
  // From the focus up to the dialog, each object may take the key.
  for (HWND at = focus; at; at = at == dialog ? nullptr : GetParent(at))
    if (CWnd* object = CWnd::FromHandle(at); object && object->PreTranslateMessage(&msg)) return;
  if (key == VK_RETURN) {
    const int button = EnterButton(dialog, focus);
    HWND control = GetDlgItem(dialog, button);
    if (control && !IsWindowEnabled(control)) return;  // a disabled default button does nothing
    // When the chosen id names no control, the command still reaches the dialog, with a null
    // lParam.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button), BN_CLICKED), reinterpret_cast<LPARAM>(control));
  } else if (key == VK_ESCAPE) {
    // Escape always sends IDCANCEL. If the dialog has no Cancel control, lParam is null.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  } else {
    SendMessage(focus, WM_KEYDOWN, key, 0);
  }
}

void ChoosePage(HWND sheetWindow, const std::string& tab) {
  auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheetWindow));
  if (!sheet) throw UserActionError("dialog '" + WindowTextOf(sheetWindow) + "' has no pages");
  int index = -1;
  std::string pages;
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    // A tab matches by its text, ignoring case, or by its index written in decimal, so "1" picks
    // the second page. The loop does not stop at a match, so when several pages match, the last
    // one wins.
    if (EqualsNoCase(sheet->GetPage(i)->TabText(), tab) || std::to_string(i) == tab) index = i;
    pages += (pages.empty() ? "'" : ", '") + sheet->GetPage(i)->TabText() + "'";
  }
  if (index < 0)
    throw UserActionError("dialog '" + WindowTextOf(sheetWindow) + "' has no page '" + tab + "'; its pages: " +
                          (pages.empty() ? "none" : pages));
  if (!sheet->SetActivePage(index)) throw UserActionError("page '" + tab + "' could not be shown: the page left refused");
}

std::vector<DcCall> RenderComboItem(HWND dialog, int id, int item, UINT state) {
  HWND combo = CheckedCombo(dialog, id);
  if (!(StyleOf(combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) Refuse(dialog, id, "is not owner-drawn");
  RECT bounds{};
  GetWindowRect(combo, &bounds);
  // Items are stacked kComboItemHeight apart, so item 2 starts at 2 × kComboItemHeight. A negative
  // item (the selection field) starts at 0. Only the width comes from the combo's window
  // rectangle.
  const LONG top = item < 0 ? 0 : item * kComboItemHeight;
  HDC dc = CreateRecordingDC();
  DRAWITEMSTRUCT draw{ODT_COMBOBOX, static_cast<UINT>(id), static_cast<UINT>(item), ODA_DRAWENTIRE, state, combo, dc,
                      RECT{0, top, bounds.right - bounds.left, top + kComboItemHeight},
                      static_cast<ULONG_PTR>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0))};
  SendMessage(GetParent(combo), WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
  std::vector<DcCall> calls = RecordedCalls(dc);
  // The calls are copied out before the recording context is released.
  ReleaseRecordingDC(dc);
  return calls;
}

}  // namespace plat
