/*
 * Implements the button control: each window keeps its own check and pushed state in a ButtonState
 * and answers the BM_ messages through Handle, which is registered for WC_BUTTON at static
 * initialisation. Only BM_CLICK runs the user-click path through Click, which moves focus, updates
 * the check according to the BS_ kind and then sends BN_CLICKED to the parent. RadioGroup finds
 * the siblings an automatic radio button clears. The dialog helpers and CButton methods only send
 * BM_ messages, so they change state without notifying anyone.
 */
#include "platform/dialogs/button.h"

#include <algorithm>

#include "platform/core/textconv.h"
#include "platform/dialogs/control_windows.h"

namespace {

// One per button window, created by StatefulControlProcedure; `check` holds a BST_ value and
// `pushed` holds either 0 or the bit 4 that BM_GETSTATE merges in.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  UINT pushed = 0;
};

// The low four style bits give the kind, e.g. any WS_ bits plus 0x0009 yield BS_AUTORADIOBUTTON.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

// Packs the control ID into the low word and the notification code into the high word, with the
// button's handle in lParam.
void Notify(HWND hwnd, UINT code) {
  SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(hwnd));
}

// What the user's click does before the parent hears of it.
void Click(ButtonState& state, HWND hwnd) {
  SetFocus(hwnd);
  // Non-automatic kinds (push buttons, BS_CHECKBOX, BS_3STATE, BS_RADIOBUTTON) keep their check
  // and only notify.
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX: state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Cycles 0 → 1 → 2 → 0, that is unchecked, checked, indeterminate, unchecked.
    case BS_AUTO3STATE: state.check = (state.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      // The others are cleared with BM_SETCHECK, so they send no BN_CLICKED; the group contains
      // this button too, hence the skip.
      for (HWND other : plat::RadioGroup(hwnd))
        if (other != hwnd) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
      state.check = BST_CHECKED;
      break;
    default: break;
  }
  // Sent last, so a parent that reads BM_GETCHECK in its handler sees the new check.
  Notify(hwnd, BN_CLICKED);
}

LRESULT Handle(ButtonState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case BM_GETCHECK: return state.check;
    // Stored as given, with no range check and no notification.
    case BM_SETCHECK: state.check = static_cast<UINT>(wParam); return 0;
    // For example, checked, pushed and focused gives 1 | 4 | 8 = 13.
    case BM_GETSTATE: return state.check | state.pushed | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: state.pushed = wParam ? 4 : 0; return 0;
    case BM_SETSTYLE: {
      const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // Only the type bits are replaced; WS_ and other bits stay, and lParam is ignored.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      return 0;
    }
    case BM_CLICK:
      // A disabled button ignores the click completely: no focus change and no notification.
      if (IsWindowEnabled(hwnd)) Click(state, hwnd);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

const bool kButtonRegistered = [] {
  plat::RegisterControlClass(WC_BUTTON, plat::StatefulControlProcedure<ButtonState, Handle>);
  return true;
}();

}  // namespace

namespace plat {

bool IsRadioButtonStyle(DWORD style) {
  const DWORD kind = style & BS_TYPEMASK;
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Walks the parent's children in order, restarting the collection at each WS_GROUP sibling until
// the button has been collected. Example: A (WS_GROUP), B, C (WS_GROUP), asked for B: A starts the
// group, B joins, and C stops the walk, giving {A, B}. Non-radio siblings still end groups, and
// the button is always included.
std::vector<HWND> RadioGroup(HWND button) {
  // The group: from the nearest WS_GROUP sibling at or before the button up
  // to the next WS_GROUP sibling.
  std::vector<HWND> group;
  for (HWND sibling : ChildWindows(GetParent(button))) {
    const auto style = static_cast<DWORD>(GetWindowLong(sibling, GWL_STYLE));
    if (style & WS_GROUP) {
      if (std::find(group.begin(), group.end(), button) != group.end()) break;
      group.clear();
    }
    if (sibling == button || (IsWindowClass(sibling, WC_BUTTON) && IsRadioButtonStyle(style))) group.push_back(sibling);
  }
  return group;
}

}  // namespace plat

// FALSE only when the dialog has no control with that ID.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}

// Walks the inclusive ID range and skips missing IDs; a checkId outside the range clears them all,
// and the result is always TRUE.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (HWND button = GetDlgItem(dialog, id)) SendMessage(button, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
// The BS_ and other control bits live in the low word; WS_ bits sit above it.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw); }
