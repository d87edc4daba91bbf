/*
 * Implements the list-view control as a window class. StatefulControlProcedure keeps one ListState
 * per window (columns, rows with cells, item data and state bits, and the extended style), and
 * only messages change it. Handle tries the row messages first, then the item and column messages,
 * and finally the rest; -2 means "not handled here", so no real result may be -2. State changes
 * made in one step are collected in StateChanges and reported as LVN_ITEMCHANGED only after the
 * step ends. The geometry is a fixed grid: a header of kListHeaderHeight, rows of kListRowHeight,
 * and columns side by side by width, with no scroll offset. The CListCtrl methods turn each call
 * into its message and refuse most negative indexes before sending.
 */
#include "platform/dialogs/list_ctrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dialogs/control_windows.h"

namespace {

struct Column {
  std::string heading;
  int format = LVCFMT_LEFT;
  // A column of width 0 takes no room, so HitTest never lands in it.
  int width = 0;
};

struct Row {
  std::vector<std::string> cells;  // by column; missing cells are empty
  LPARAM data = 0;
  // Holds LVIS_ bits; only LVIS_SELECTED and LVIS_FOCUSED get special handling here.
  UINT state = 0;
};

struct ListState {
  std::vector<Column> columns;
  std::vector<Row> rows;
  DWORD extendedStyle = 0;

  // WPARAM is unsigned, so a -1 sent as a WPARAM wraps to a huge value and fails the size test;
  // the int overload checks the sign itself.
  bool ValidRow(WPARAM item) const { return item < rows.size(); }
  bool ValidRow(int item) const { return item >= 0 && static_cast<std::size_t>(item) < rows.size(); }
  int Width() const {
    int width = 0;
    // The sum of the widths is the right edge used by hit tests and by LVIR_BOUNDS rectangles.
    for (const Column& column : columns) width += column.width;
    return width;
  }
};

// The style is read on each call, so a changed LVS_SINGLESEL applies from the next step on.
bool SingleSelection(HWND hwnd) { return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & LVS_SINGLESEL) != 0; }

const std::string& Cell(const Row& row, int column) {
  // A static empty string lets a missing cell be returned by reference; a row inserted with one
  // cell reads "" in every later column.
  static const std::string kEmpty;
  return column >= 0 && static_cast<std::size_t>(column) < row.cells.size() ? row.cells[static_cast<std::size_t>(column)]
                                                                              : kEmpty;
}

// Copies a text as the list does: at most max - 1 bytes and a zero.
int CopyText(const std::string& text, char* buffer, int max) {
  // Returns the count copied, not counting the zero. "Hello" with max 4 gives "Hel" and 3; max 1
  // writes only the zero and gives 0.
  if (!buffer || max <= 0) return 0;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(max - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

// The cell's rectangle in the geometry of list_ctrl.h.
RECT CellRect(const ListState& state, int item, int column) {
  LONG left = 0;
  // Neither item nor column is checked here, so callers must pass a valid column. With widths 100
  // and 50, column 1 starts at left 100, and item 2 starts at top kListHeaderHeight + 2 *
  // kListRowHeight.
  for (int i = 0; i < column; ++i) left += state.columns[static_cast<std::size_t>(i)].width;
  const LONG top = plat::kListHeaderHeight + item * plat::kListRowHeight;
  return RECT{left, top, left + state.columns[static_cast<std::size_t>(column)].width, top + plat::kListRowHeight};
}

void HitTest(const ListState& state, LVHITTESTINFO& info) {
  info.iItem = -1;
  info.iSubItem = -1;
  info.flags = LVHT_NOWHERE;
  const LONG y = info.pt.y - plat::kListHeaderHeight;
  // Points in the header, left of 0, at or past the total width, or below the last row leave the
  // result at -1, -1 and LVHT_NOWHERE.
  if (y < 0 || info.pt.x < 0 || info.pt.x >= state.Width()) return;
  const int item = y / plat::kListRowHeight;
  if (!state.ValidRow(item)) return;
  LONG left = 0;
  // Columns are scanned by their running right edge, and the first edge past x wins.
  for (std::size_t column = 0; column < state.columns.size(); ++column) {
    left += state.columns[column].width;
    if (info.pt.x < left) {
      info.iItem = item;
      info.iSubItem = static_cast<int>(column);
      info.flags = LVHT_ONITEMLABEL;
      return;
    }
  }
}

struct StateChange {
  int item;
  UINT oldState;
  UINT newState;
};
// What one step changed, one entry per row (found through `byRow`).
struct StateChanges {
  std::vector<StateChange> list;
  std::unordered_map<int, std::size_t> byRow;
};

// A row changed twice in a step keeps its first old state; one that came
// back to it is passed over when notifying.
void Change(ListState& state, int item, UINT newState, StateChanges& changes) {
  Row& row = state.rows[static_cast<std::size_t>(item)];
  // An unchanged row never enters the list.
  if (row.state == newState) return;
  // A second change of the same row finds its existing entry and only updates newState. A row that
  // goes from selected to unselected and back ends with old == new, and NotifyChanges skips it.
  const auto [at, added] = changes.byRow.emplace(item, changes.list.size());
  if (added) changes.list.push_back({item, row.state, newState});
  else changes.list[at->second].newState = newState;
  row.state = newState;
}

// Sets the state bits in `mask` of one row (every row for -1); what changed
// is added to `changes`, rows losing an exclusive state first.
void SetState(ListState& state, HWND hwnd, int item, UINT value, UINT mask, StateChanges& changes) {
  if (item < 0) {
    // Each row in turn gets the whole treatment, so setting LVIS_FOCUSED on -1 moves the focus row
    // by row and leaves it on the last row only; a single-selection list likewise ends with only
    // the last row selected.
    for (int i = 0; i < static_cast<int>(state.rows.size()); ++i) SetState(state, hwnd, i, value, mask, changes);
    return;
  }
  if (!state.ValidRow(item)) return;
  // One selected row in a single-selection list; one focused row in any.
  UINT exclusive = mask & value & LVIS_FOCUSED;
  if (SingleSelection(hwnd)) exclusive |= mask & value & LVIS_SELECTED;
  if (exclusive)
    for (int other = 0; other < static_cast<int>(state.rows.size()); ++other)
      if (other != item) Change(state, other, state.rows[static_cast<std::size_t>(other)].state & ~exclusive, changes);
  Change(state, item, (state.rows[static_cast<std::size_t>(item)].state & ~mask) | (value & mask), changes);
}

// LVN_ITEMCHANGED for each change, once every change is made; the notes are
// made first, as a handler may change the list again.
void NotifyChanges(HWND hwnd, const ListState& state, const StateChanges& changes) {
  const auto id = GetDlgCtrlID(hwnd);
  std::vector<NMLISTVIEW> notes;
  for (const StateChange& change : changes.list) {
    // These are rows that changed and then came back to their first state.
    if (change.oldState == change.newState) continue;
    NMLISTVIEW& note = notes.emplace_back();
    note.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(id), LVN_ITEMCHANGED};
    note.iItem = change.item;
    note.uNewState = change.newState;
    note.uOldState = change.oldState;
    note.uChanged = LVIF_STATE;
    // The item data is read after every change of the step is made.
    note.lParam = state.rows[static_cast<std::size_t>(change.item)].data;
  }
  // The vector is complete before the first send, so it never reallocates while the parent holds a
  // pointer to one of its notes.
  for (NMLISTVIEW& note : notes)
    SendMessage(GetParent(hwnd), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&note));
}

void SetStateAndNotify(ListState& state, HWND hwnd, int item, UINT value, UINT mask) {
  StateChanges changes;
  SetState(state, hwnd, item, value, mask, changes);
  NotifyChanges(hwnd, state, changes);
}

int NextItem(const ListState& state, int start, UINT flags) {
  // A start of -1 begins at row 0, and a start at or past the last row gives -1. When both flags
  // are given, a row needs both bits.
  for (int item = std::max(start + 1, 0); state.ValidRow(item); ++item) {
    const UINT rowState = state.rows[static_cast<std::size_t>(item)].state;
    if ((flags & LVNI_SELECTED) && !(rowState & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(rowState & LVIS_FOCUSED)) continue;
    return item;
  }
  return -1;
}

LRESULT InsertRow(ListState& state, const LVITEM* item) {
  // Only sub-item 0 can be inserted, and a negative index fails. An index past the end appends:
  // index 10 into 3 rows inserts at 3 and returns 3.
  if (!item || item->iItem < 0 || item->iSubItem != 0) return -1;
  const std::size_t at = std::min(static_cast<std::size_t>(item->iItem), state.rows.size());
  Row row;
  row.cells.push_back((item->mask & LVIF_TEXT) && item->pszText ? item->pszText : "");
  if (item->mask & LVIF_PARAM) row.data = item->lParam;
  // The inserted state is masked by stateMask, and inserting sends no LVN_ITEMCHANGED.
  if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask;
  state.rows.insert(state.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
  return static_cast<LRESULT>(at);
}

LRESULT SetText(ListState& state, WPARAM item, const LVITEM* info) {
  if (!info || !state.ValidRow(item) || info->iSubItem < 0) return FALSE;
  auto& cells = state.rows[item].cells;
  const auto column = static_cast<std::size_t>(info->iSubItem);
  // The cells grow up to the named sub-item and the gaps are filled with empty strings: sub-item 3
  // on a row with one cell leaves four cells. A null text stores "".
  if (cells.size() <= column) cells.resize(column + 1);
  cells[column] = info->pszText ? info->pszText : "";
  return TRUE;
}

LRESULT InsertColumn(ListState& state, WPARAM at, const LVCOLUMN* info) {
  if (!info) return -1;
  // An index past the end appends the column.
  const std::size_t index = std::min(static_cast<std::size_t>(at), state.columns.size());
  Column column;
  if (info->mask & LVCF_TEXT) column.heading = info->pszText ? info->pszText : "";
  if (info->mask & LVCF_FMT) column.format = info->fmt;
  if (info->mask & LVCF_WIDTH) column.width = info->cx;
  state.columns.insert(state.columns.begin() + static_cast<std::ptrdiff_t>(index), column);
  // Cells stay with their column.
  for (Row& row : state.rows)
    if (row.cells.size() > index) row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(index), "");
  return static_cast<LRESULT>(index);
}

LRESULT GetColumn(const ListState& state, WPARAM at, LVCOLUMN* info) {
  if (!info || at >= state.columns.size()) return FALSE;
  const Column& column = state.columns[at];
  // CopyText ignores a null buffer, so only the format and width are filled in that case.
  if (info->mask & LVCF_TEXT) CopyText(column.heading, info->pszText, info->cchTextMax);
  if (info->mask & LVCF_FMT) info->fmt = column.format;
  if (info->mask & LVCF_WIDTH) info->cx = column.width;
  return TRUE;
}

LRESULT SubItemRect(const ListState& state, WPARAM item, RECT* rect) {
  if (!rect || !state.ValidRow(item)) return FALSE;
  // The request travels in the rect itself, the sub-item in `top` and the area code in `left`, as
  // GetSubItemRect packs them; the rect is then overwritten with the result.
  const int column = rect->top;
  const int area = rect->left;
  if (column < 0 || static_cast<std::size_t>(column) >= state.columns.size()) return FALSE;
  const int row = static_cast<int>(item);
  *rect = CellRect(state, row, column);
  // For sub-item 0, LVIR_BOUNDS spans the whole row; any other area or sub-item gives the bare
  // cell.
  if (column == 0 && area == LVIR_BOUNDS) rect->right = rect->left + state.Width();
  return TRUE;
}

LRESULT ItemRect(const ListState& state, WPARAM item, RECT* rect) {
  if (!rect || !state.ValidRow(item) || state.columns.empty()) return FALSE;
  // As with sub-items, the area code comes in `left`; the result is column 0's cell, or the whole
  // row for LVIR_BOUNDS, and at least one column must exist.
  const int area = rect->left;
  *rect = CellRect(state, static_cast<int>(item), 0);
  if (area == LVIR_BOUNDS) rect->right = rect->left + state.Width();
  return TRUE;
}

void Notify(HWND hwnd, UINT code, const LVHITTESTINFO& hit, UINT keys) {
  NMITEMACTIVATE note{};
  note.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
  // A click outside the rows still notifies the parent, with iItem -1.
  note.iItem = hit.iItem;
  note.iSubItem = hit.iSubItem;
  note.ptAction = hit.pt;
  note.uKeyFlags = keys;
  SendMessage(GetParent(hwnd), WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(&note));
}

// The user's click: focus, selection, then the notifications.
LRESULT Click(ListState& state, HWND hwnd, WPARAM keys, LPARAM point, UINT code) {
  SetFocus(hwnd);
  LVHITTESTINFO hit;
  hit.pt = POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  HitTest(state, hit);
  // Control toggles only in a multi-selection list; in a single-selection list a Control-click
  // acts as a plain click.
  const bool toggle = (keys & MK_CONTROL) && !SingleSelection(hwnd);
  StateChanges changes;
  if (hit.iItem >= 0 && toggle) {
    const UINT selected = state.rows[static_cast<std::size_t>(hit.iItem)].state & LVIS_SELECTED;
    // The other rows keep their selection while this row flips and takes the focus. A selected row
    // clicked with Control gets the value FOCUSED alone under the mask SELECTED|FOCUSED, so it
    // ends unselected but focused.
    SetState(state, hwnd, hit.iItem, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, changes);
  } else if (hit.iItem >= 0) {
    // A plain click clears every selection and then selects the hit row. Since Change merges
    // entries, a row that was already selected raises no notice. A click outside the rows changes
    // nothing.
    SetState(state, hwnd, -1, 0, LVIS_SELECTED, changes);
    SetState(state, hwnd, hit.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, changes);
  }
  NotifyChanges(hwnd, state, changes);
  Notify(hwnd, code, hit, (keys & MK_CONTROL) ? 1U : 0U);
  return 0;
}

// A key that moves the selection: the focused row and the selection, alone,
// go to the row it names.
LRESULT MoveKey(ListState& state, HWND hwnd, WPARAM key) {
  const int count = static_cast<int>(state.rows.size());
  const int focused = NextItem(state, -1, LVNI_FOCUSED);
  int target = -1;
  switch (key) {
    // With no focused row, both Up and Down go to row 0; Up at row 0 and Down at the last row stay
    // put.
    case VK_UP: target = focused < 0 ? 0 : std::max(focused - 1, 0); break;
    case VK_DOWN: target = focused < 0 ? 0 : std::min(focused + 1, count - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    // Other keys go to the default procedure before the empty-list check.
    default: return DefWindowProc(hwnd, WM_KEYDOWN, key, 0);
  }
  // VK_END on an empty list gives a target of -1; this return keeps it from being used.
  if (count == 0) return 0;
  StateChanges changes;
  for (int item = 0; item < count; ++item)
    if (item != target) SetState(state, hwnd, item, 0, LVIS_SELECTED, changes);
  SetState(state, hwnd, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, changes);
  NotifyChanges(hwnd, state, changes);
  return 0;
}

LRESULT HandleRows(ListState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // lParam is read as an LVITEM only by the cases below that use it.
  auto* item = reinterpret_cast<LVITEM*>(lParam);
  switch (msg) {
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state.rows.size());
    case LVM_INSERTITEM: return InsertRow(state, item);
    case LVM_DELETEITEM:
      if (!state.ValidRow(wParam)) return FALSE;
      // The row's state goes with it, and deleting sends no LVN_ITEMCHANGED.
      state.rows.erase(state.rows.begin() + static_cast<std::ptrdiff_t>(wParam));
      return TRUE;
    // Only the rows are cleared; the columns stay.
    case LVM_DELETEALLITEMS: state.rows.clear(); return TRUE;
    case LVM_SETITEMTEXT: return SetText(state, wParam, item);
    case LVM_GETITEMTEXT:
      if (!item) return 0;
      // Returns the count copied; an invalid row copies "" and so writes only the zero.
      return CopyText(state.ValidRow(wParam) ? Cell(state.rows[wParam], item->iSubItem) : std::string(),
                      item->pszText, item->cchTextMax);
    case LVM_SETITEMSTATE:
      if (!item) return FALSE;
      // The cast through intptr_t restores a -1 sent by ItemParam, so SetItemState(-1, 0,
      // LVIS_SELECTED) clears the selection on all rows.
      SetStateAndNotify(state, hwnd, static_cast<int>(static_cast<std::intptr_t>(wParam)), item->state, item->stateMask);
      return TRUE;
    // lParam is the mask of state bits to report.
    case LVM_GETITEMSTATE: return state.ValidRow(wParam) ? state.rows[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETNEXTITEM:
      return NextItem(state, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.rows.begin(), state.rows.end(), [](const Row& row) { return row.state & LVIS_SELECTED; });
    default: return -2;  // not a row message
  }
}

LRESULT HandleItems(ListState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<LVITEM*>(lParam);
  switch (msg) {
    case LVM_SETITEM:
      // The row index is the struct's iItem; wParam is not read.
      if (!item || !state.ValidRow(item->iItem)) return FALSE;
      if (item->mask & LVIF_TEXT) SetText(state, static_cast<WPARAM>(item->iItem), item);
      if (item->mask & LVIF_PARAM) state.rows[static_cast<std::size_t>(item->iItem)].data = item->lParam;
      // A state change is notified on its own, after the text and data are already stored.
      if (item->mask & LVIF_STATE) SetStateAndNotify(state, hwnd, item->iItem, item->state, item->stateMask);
      return TRUE;
    case LVM_GETITEM:
      if (!item || !state.ValidRow(item->iItem)) return FALSE;
      if (item->mask & LVIF_TEXT)
        CopyText(Cell(state.rows[static_cast<std::size_t>(item->iItem)], item->iSubItem), item->pszText, item->cchTextMax);
      if (item->mask & LVIF_PARAM) item->lParam = state.rows[static_cast<std::size_t>(item->iItem)].data;
      // The returned state is masked by the caller's stateMask.
      if (item->mask & LVIF_STATE) item->state = state.rows[static_cast<std::size_t>(item->iItem)].state & item->stateMask;
      return TRUE;
    case LVM_INSERTCOLUMN: return InsertColumn(state, wParam, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN: return GetColumn(state, wParam, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      if (wParam >= state.columns.size()) return FALSE;
      state.columns.erase(state.columns.begin() + static_cast<std::ptrdiff_t>(wParam));
      // Each row long enough to hold a cell at this index loses that cell.
      for (Row& row : state.rows)
        if (row.cells.size() > wParam) row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(wParam));
      return TRUE;
    case LVM_GETCOLUMNWIDTH: return wParam < state.columns.size() ? state.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= state.columns.size()) return FALSE;
      // The width is the low word read as a signed short: a width of -1 arrives as 0xFFFF and
      // reads back as -1, and 70000 is cut to 4464.
      state.columns[wParam].width = static_cast<int>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      return TRUE;
    default: return -2;
  }
}

LRESULT Handle(ListState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const LRESULT rows = HandleRows(state, hwnd, msg, wParam, lParam); rows != -2) return rows;
  if (const LRESULT items = HandleItems(state, hwnd, msg, wParam, lParam); items != -2) return items;
  switch (msg) {
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = state.extendedStyle;
      // A zero wParam means every bit, so lParam replaces the whole style; otherwise only the bits
      // in wParam change. An old style of 0x21 with wParam 0x01 and lParam 0 becomes 0x20, and
      // 0x21 is returned.
      const auto mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
      state.extendedStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return state.extendedStyle;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      HitTest(state, *info);
      // LVM_HITTEST reports sub-item 0 for any hit and -1 for none; LVM_SUBITEMHITTEST keeps the
      // column found.
      if (msg == LVM_HITTEST) info->iSubItem = info->iItem >= 0 ? 0 : -1;
      return info->iItem;
    }
    case LVM_GETSUBITEMRECT: return SubItemRect(state, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETITEMRECT: return ItemRect(state, wParam, reinterpret_cast<RECT*>(lParam));
    // Only the row is checked; nothing moves.
    case LVM_ENSUREVISIBLE: return state.ValidRow(wParam) ? TRUE : FALSE;
    case WM_LBUTTONDOWN: return Click(state, hwnd, wParam, lParam, NM_CLICK);
    case WM_LBUTTONDBLCLK: return Click(state, hwnd, wParam, lParam, NM_DBLCLK);
    case WM_KEYDOWN: return MoveKey(state, hwnd, wParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

const bool kListCtrlRegistered = [] {
  // Runs during static initialization; the constant exists only so that this lambda is called.
  plat::RegisterControlClass(WC_LISTVIEW, plat::StatefulControlProcedure<ListState, Handle>);
  return true;
}();

LRESULT SendToList(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessage(hwnd, msg, wParam, lParam); }

template <class T>
LPARAM Pointer(T* value) {
  return reinterpret_cast<LPARAM>(value);
}

// Sign extension turns -1 into an all-ones WPARAM, which ValidRow(WPARAM) rejects and the intptr_t
// casts in HandleRows read back as -1.
WPARAM ItemParam(int index) { return static_cast<WPARAM>(static_cast<std::intptr_t>(index)); }

}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEW, "", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem) {
  LVCOLUMN info;
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.pszText = const_cast<char*>(heading ? heading : "");
  info.fmt = format;
  // Without LVCF_WIDTH the handler leaves the new column at width 0.
  if (width != -1) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem != -1) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  // A negative position returns -1 without sending anything.
  if (column < 0) return -1;
  return static_cast<int>(SendToList(m_hWnd, LVM_INSERTCOLUMN, ItemParam(column), Pointer(&info)));
}

BOOL CListCtrl::DeleteColumn(int column) { return column >= 0 && SendToList(m_hWnd, LVM_DELETECOLUMN, ItemParam(column)) ? TRUE : FALSE; }
int CListCtrl::GetColumnWidth(int column) const { return column < 0 ? 0 : static_cast<int>(SendToList(m_hWnd, LVM_GETCOLUMNWIDTH, ItemParam(column))); }

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  // The width goes through a WORD, so a negative width travels in its 16-bit form and the handler
  // reads it back as signed.
  return column >= 0 && SendToList(m_hWnd, LVM_SETCOLUMNWIDTH, ItemParam(column), MAKELPARAM(static_cast<WORD>(width), 0)) ? TRUE
                                                                                                                : FALSE;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const {
  return column >= 0 && SendToList(m_hWnd, LVM_GETCOLUMN, ItemParam(column), Pointer(info)) ? TRUE : FALSE;
}

int CListCtrl::GetColumnCount() const {
  int count = 0;
  LVCOLUMN info;
  while (GetColumn(count, &info)) ++count;
  return count;
}

int CListCtrl::InsertItem(int item, const char* label) {
  LVITEM info;
  info.mask = LVIF_TEXT;
  info.iItem = item;
  info.pszText = const_cast<char*>(label ? label : "");
  // A negative item makes the handler return -1; an index past the end appends the row.
  return static_cast<int>(SendToList(m_hWnd, LVM_INSERTITEM, 0, Pointer(&info)));
}

BOOL CListCtrl::DeleteItem(int item) { return item >= 0 && SendToList(m_hWnd, LVM_DELETEITEM, ItemParam(item)) ? TRUE : FALSE; }
// The handler always returns TRUE for this message.
BOOL CListCtrl::DeleteAllItems() { return SendToList(m_hWnd, LVM_DELETEALLITEMS) ? TRUE : FALSE; }
int CListCtrl::GetItemCount() const { return static_cast<int>(SendToList(m_hWnd, LVM_GETITEMCOUNT)); }

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text) {
  LVITEM info;
  info.iSubItem = subItem;
  info.pszText = const_cast<char*>(text ? text : "");
  return item >= 0 && SendToList(m_hWnd, LVM_SETITEMTEXT, ItemParam(item), Pointer(&info)) ? TRUE : FALSE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  // Grows the buffer until the text fits, as the class library does.
  std::string text(256, '\0');
  for (;;) {
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = text.data();
    info.cchTextMax = static_cast<int>(text.size());
    const auto copied = static_cast<std::size_t>(item < 0 ? 0 : SendToList(m_hWnd, LVM_GETITEMTEXT, ItemParam(item), Pointer(&info)));
    // The text fit only when its zero left room to spare. A 300-byte text copies 255 into 256,
    // since 256 is not below 256 the buffer doubles to 512, and then 301 < 512 returns it. A
    // negative item gives "" on the first pass.
    if (copied + 1 < text.size()) return text.substr(0, copied);
    text.assign(text.size() * 2, '\0');
  }
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  LVITEM info;
  info.mask = LVIF_PARAM;
  info.iItem = item;
  info.lParam = static_cast<LPARAM>(data);
  // The index travels in iItem, and the handler rejects a negative one.
  return SendToList(m_hWnd, LVM_SETITEM, 0, Pointer(&info)) ? TRUE : FALSE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  LVITEM info;
  info.mask = LVIF_PARAM;
  info.iItem = item;
  SendToList(m_hWnd, LVM_GETITEM, 0, Pointer(&info));
  return static_cast<DWORD_PTR>(info.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  LVITEM info;
  info.state = state;
  info.stateMask = mask;
  // A -1 item reaches the handler and applies to every row.
  return SendToList(m_hWnd, LVM_SETITEMSTATE, ItemParam(item), Pointer(&info)) ? TRUE : FALSE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  return item < 0 ? 0 : static_cast<UINT>(SendToList(m_hWnd, LVM_GETITEMSTATE, ItemParam(item), static_cast<LPARAM>(mask)));
}

int CListCtrl::GetNextItem(int item, int flags) const {
  return static_cast<int>(SendToList(m_hWnd, LVM_GETNEXTITEM, ItemParam(item), flags));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendToList(m_hWnd, LVM_GETSELECTEDCOUNT)); }

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  // The place is the row's index plus one, so that null ends the walk.
  const int first = GetNextItem(-1, LVNI_SELECTED);
  // The first selected row 0 gives position 1; with no selection, -1 + 1 gives null.
  return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(first + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  // Returns the current row and advances the position. With rows 1 and 3 selected, position 2
  // returns 1 and moves to 4; position 4 returns 3 and moves to null.
  const auto item = static_cast<int>(reinterpret_cast<std::intptr_t>(position)) - 1;
  const int next = GetNextItem(item, LVNI_SELECTED);
  position = reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
  return item;
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendToList(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE)); }

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  // Sending mask 0 makes the handler replace the whole extended style; the old style is returned.
  return static_cast<DWORD>(SendToList(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

int CListCtrl::HitTest(POINT point, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = point;
  const auto item = static_cast<int>(SendToList(m_hWnd, LVM_HITTEST, 0, Pointer(&info)));
  // The flags are read from the info after the handler has filled it in.
  if (flags) *flags = info.flags;
  return item;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) { return static_cast<int>(SendToList(m_hWnd, LVM_SUBITEMHITTEST, 0, Pointer(info))); }

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int area, RECT& rect) const {
  // The handler reads the sub-item from `top` and the area from `left`.
  rect.top = subItem;
  rect.left = area;
  return item >= 0 && SendToList(m_hWnd, LVM_GETSUBITEMRECT, ItemParam(item), Pointer(&rect)) ? TRUE : FALSE;
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const {
  if (!rect) return FALSE;
  // The handler reads the area code from `left`.
  rect->left = static_cast<LONG>(code);
  return item >= 0 && SendToList(m_hWnd, LVM_GETITEMRECT, ItemParam(item), Pointer(rect)) ? TRUE : FALSE;
}

// The second argument is not used; an existing row gives TRUE.
BOOL CListCtrl::EnsureVisible(int item, BOOL) { return item >= 0 && SendToList(m_hWnd, LVM_ENSUREVISIBLE, ItemParam(item)) ? TRUE : FALSE; }
