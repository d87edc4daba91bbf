/*
 * Keeps a registry from lower-cased class names to procedure factories. Each created control calls
 * its class's factory, so a stateful class gets a fresh state per window, and unknown classes get
 * plain DefWindowProc. DialogControlsView builds a snapshot of each child of a dialog: the common
 * window facts, plus class-specific fields read through the progress, combo, button and list view
 * messages.
 */
#include "platform/dialogs/control_windows.h"

#include <algorithm>
#include <map>

#include "platform/core/textconv.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/list_ctrl.h"
#include "platform/dialogs/progress_ctrl.h"

namespace {

// Control classes are part of the platform, not of the machine: a reset keeps
// them.
std::map<std::string, plat::ControlProcedureFactory>& ControlClasses() {
  // A function-local static, so registrations from other files' static initialisers find the map
  // constructed whatever their order.
  static std::map<std::string, plat::ControlProcedureFactory> classes;
  return classes;
}

WindowProcedure ProcedureOf(const std::string& className) {
  // Lower-cased to match the registered key, so "combobox" and "ComboBox" find the same factory.
  auto it = ControlClasses().find(plat::ToLowerAscii(className));
  if (it != ControlClasses().end()) return it->second();
  return [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); };
}

std::string ClassNameOf(HWND hwnd) {
  char name[256];
  GetClassName(hwnd, name, sizeof name);
  return name;
}

// Offsets from the dialog's window rectangle, e.g. a control at (110,220)-(210,240) in a dialog at
// (100,200) gives (10,20,110,40).
RECT RectInDialog(HWND hwnd, HWND dialog) {
  RECT control{}, owner{};
  GetWindowRect(hwnd, &control);
  GetWindowRect(dialog, &owner);
  return RECT{control.left - owner.left, control.top - owner.top, control.right - owner.left,
              control.bottom - owner.top};
}

void ReadProgress(HWND hwnd, plat::ControlView& view) {
  PBRANGE range{0, 0};
  SendMessage(hwnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  view.rangeLow = range.iLow;
  view.rangeHigh = range.iHigh;
  view.position = static_cast<int>(SendMessage(hwnd, PBM_GETPOS, 0, 0));
  view.step = static_cast<int>(SendMessage(hwnd, PBM_GETSTEP, 0, 0));
}

void ReadCombo(HWND hwnd, plat::ControlView& view) {
  const auto count = static_cast<int>(SendMessage(hwnd, CB_GETCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    const auto at = static_cast<WPARAM>(index);
    // One byte more for the terminator that CB_GETLBTEXT writes, dropped below.
    std::string item(static_cast<std::size_t>(SendMessage(hwnd, CB_GETLBTEXTLEN, at, 0)) + 1, '\0');
    SendMessage(hwnd, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(item.data()));
    item.resize(item.size() - 1);
    view.items.push_back(item);
  }
  view.selection = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
}

void ReadList(HWND hwnd, plat::ControlView& view) {
  CListCtrl list;
  list.m_hWnd = hwnd;  // a reader only: never bound, so never destroys the window
  for (int column = 0; column < list.GetColumnCount(); ++column) {
    char heading[256] = {};
    LVCOLUMN info;
    info.mask = LVCF_TEXT;
    info.pszText = heading;
    info.cchTextMax = sizeof heading;
    list.GetColumn(column, &info);
    view.columns.emplace_back(heading);
  }
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::vector<std::string> cells;
    // At least one cell per row, so a list with no columns still yields the text of column 0.
    for (std::size_t column = 0; column < std::max<std::size_t>(1, view.columns.size()); ++column)
      cells.push_back(list.GetItemText(row, static_cast<int>(column)));
    view.rows.push_back(std::move(cells));
    if (list.GetItemState(row, LVIS_SELECTED)) view.selectedRows.push_back(row);
  }
  list.m_hWnd = nullptr;
}

}  // namespace

namespace plat {

void RegisterControlClass(const char* className, ControlProcedureFactory factory) {
  // A later registration under the same name replaces the earlier one; a null name registers under
  // "".
  ControlClasses()[ToLowerAscii(className ? className : "")] = factory;
}

HWND CreateControlWindow(HWND dialog, const DialogControl& control) {
  // The template flags only add bits, so WS_VISIBLE or WS_GROUP already set in the style survive a
  // false flag.
  DWORD style = control.style;
  if (control.visible) style |= WS_VISIBLE;
  if (!control.enabled) style |= WS_DISABLED;
  if (control.group) style |= WS_GROUP;
  return CreateControl(dialog, control.className.c_str(), control.text.c_str(), style, ControlRect(control),
                       control.id);
}

HWND CreateControl(HWND parent, const char* className, const char* text, DWORD style, const RECT& rect, int id) {
  const std::string name = className ? className : "";
  // ProcedureOf runs on every call, so no two windows share a procedure or its state.
  return CreateChildWindowEx(name.c_str(), text, style, parent, id, rect, ProcedureOf(name));
}

std::vector<ControlView> DialogControlsView(HWND dialog) {
  std::vector<ControlView> views;
  for (HWND hwnd : ChildWindows(dialog)) {
    ControlView view;
    view.id = GetDlgCtrlID(hwnd);
    view.className = ClassNameOf(hwnd);
    view.text = WindowTextOf(hwnd);
    view.visible = IsWindowVisible(hwnd) != FALSE;
    view.enabled = IsWindowEnabled(hwnd) != FALSE;
    view.focused = GetFocus() == hwnd;
    view.style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    view.rect = RectInDialog(hwnd, dialog);
    // The checks are independent, so each control gets only the reader that matches its class.
    if (IsWindowClass(hwnd, PROGRESS_CLASS)) ReadProgress(hwnd, view);
    if (IsWindowClass(hwnd, WC_COMBOBOX)) ReadCombo(hwnd, view);
    if (IsWindowClass(hwnd, WC_BUTTON)) view.check = static_cast<UINT>(SendMessage(hwnd, BM_GETCHECK, 0, 0));
    if (IsWindowClass(hwnd, WC_LISTVIEW)) ReadList(hwnd, view);
    views.push_back(view);
  }
  return views;
}

}  // namespace plat
