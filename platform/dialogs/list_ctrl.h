#pragma once
// The list view control ("SysListView32") in report view, and its
// class-library object: columns, rows of texts (the row's first cell is its
// label, the others its sub-items), item data and selection.
//
// Geometry, in the list's client coordinates (no scrolling, no icons): the
// column header is kListHeaderHeight high; row n spans
// [kListHeaderHeight + n * kListRowHeight, + kListRowHeight); columns lie
// left to right from x = 0, each as wide as set. A cell's rectangle (both
// LVIR_LABEL and LVIR_BOUNDS of a sub-item, LVIR_LABEL of the label) is its
// column's span in its row's band; LVIR_BOUNDS of the label is the whole row.
// A hit test inside a cell answers its row and column with LVHT_ONITEMLABEL;
// a point below the last row, right of the last column or in the header
// answers LVHT_NOWHERE and item -1.
//
// The user's click on a row moves the focus to the list and selects the row
// (alone, or toggled with Ctrl in a multiple-selection list), then sends
// NM_CLICK; a double click does the same and sends NM_DBLCLK, each with the
// point of the click. Up, Down, Home and End move the focus and the
// selection (alone) to the row above, below, first or last; with no row
// focused they start at the first. Every change of a row's state, by the
// user or by the program, sends LVN_ITEMCHANGED (an NMLISTVIEW with
// LVIF_STATE, the old and the new state) after the change, rows losing a
// state before the row gaining it; nothing asks LVN_ITEMCHANGING first.
// Inserting at or past the end appends; rows and texts changed by the program
// notify nobody.
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"

inline constexpr const char* WC_LISTVIEW = "SysListView32";

inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;

inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
// Tips are recorded as styles only: nothing here shows them.
inline constexpr DWORD LVS_EX_INFOTIP = 0x00000400;
inline constexpr DWORD LVS_EX_LABELTIP = 0x00004000;

inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 5;
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 6;
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 25;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 45;
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
inline constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;

inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;

inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;

inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;

inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;

inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

inline constexpr UINT LVN_FIRST = 0U - 100U;
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct LVHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};

namespace plat {
inline constexpr int kListHeaderHeight = 20;
inline constexpr int kListRowHeight = 16;
}  // namespace plat

// An opaque place in a walk over the selected rows.
struct POSITION__;
using POSITION = POSITION__*;

class PLATFORM_API CListCtrl : public CWnd {
 public:
  // A child list of `parent`; `style` holds the LVS_ and WS_ bits.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The new column's index; -1 on failure.
  int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  // The header text, format and width of a column; FALSE for a bad column.
  BOOL GetColumn(int column, LVCOLUMN* info) const;
  // The number of columns (GetColumn until it fails).
  int GetColumnCount() const;

  // The new row's index; at or past the end appends. -1 on failure.
  int InsertItem(int item, const char* label);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemText(int item, int subItem, const char* text);
  // Empty for a bad cell.
  std::string GetItemText(int item, int subItem) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;

  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const;
  // The next row after `item` (-1: from the top) with the LVNI_ flags; -1 when none.
  int GetNextItem(int item, int flags) const;
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  // The selected row at `position`; moves `position` on (null after the last).
  int GetNextSelectedItem(POSITION& position) const;

  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD style);

  // See the geometry above.
  int HitTest(POINT point, UINT* flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* info);
  BOOL GetSubItemRect(int item, int subItem, int area, RECT& rect) const;
  BOOL GetItemRect(int item, RECT* rect, UINT code) const;
  BOOL EnsureVisible(int item, BOOL partialOk);
};
