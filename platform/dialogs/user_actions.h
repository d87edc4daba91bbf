#pragma once
// What a user does to a shown dialog, done through the same messages the
// desktop would send. Each action finds its control in `dialog` (or in its
// active page, for a property sheet) by id; a control that is missing,
// hidden or disabled (or an edit that is read-only) makes the action throw
// UserActionError, naming the dialog and the control.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/dialogs/dc.h"
#include "platform/win/windows.h"

namespace plat {

class PLATFORM_API UserActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The control `id` of the dialog, or of a property sheet's active page;
// throws unless it is there, shown and enabled.
PLATFORM_API HWND UsableControl(HWND dialog, int id);

// A click on a button (BM_CLICK: focus, check state, BN_CLICKED), or on an
// edit or combo (the focus).
PLATFORM_API void ClickControl(HWND dialog, int id);
// Focuses an edit (or a drop-down combo's edit field), selects its text and
// types `text` over it.
PLATFORM_API void TypeText(HWND dialog, int id, const std::string& text);
// Picks the combo entry whose text is `text` (letter case ignored): the
// focus, the selection, CBN_SELENDOK and CBN_SELCHANGE. Throws when no entry
// has that text.
PLATFORM_API void PickItem(HWND dialog, int id, const std::string& text);
// Picks the combo entry at `index`.
PLATFORM_API void PickIndex(HWND dialog, int id, int index);
// Clicks the first row, then Ctrl-clicks the others (a single-selection list
// takes only one row). Throws for a row out of range.
PLATFORM_API void SelectRows(HWND dialog, int id, const std::vector<int>& rows);
// Double-clicks the middle of a list's cell (its LVIR_LABEL rectangle).
PLATFORM_API void DoubleClickCell(HWND dialog, int id, int row, int column);
// A key pressed where the focus is (the dialog when the focus is outside
// it): offered to PreTranslateMessage from the focus window up to the dialog;
// unless consumed, Enter presses the default button (the focused push button
// if any) and Escape sends IDCANCEL to the dialog; other keys go to the focus
// as WM_KEYDOWN.
PLATFORM_API void PressKey(HWND dialog, UINT key);
// Activates a property sheet's page by its tab text ("&" shown as in the
// tab; letter case ignored) or its index; throws for no such page or when
// the active page refuses to be left.
PLATFORM_API void ChoosePage(HWND sheet, const std::string& tab);

// Renders item `item` of an owner-drawn combo in `state` (ODS_ flags): sends
// WM_DRAWITEM with a recording context for the item's rectangle
// ((0, 0) to (the combo's width, kComboItemHeight) moved down by the item's
// place) and answers the calls recorded.
PLATFORM_API std::vector<DcCall> RenderComboItem(HWND dialog, int id, int item, UINT state);

}  // namespace plat
