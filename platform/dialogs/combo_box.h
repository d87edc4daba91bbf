#pragma once
// The combo box control and its class-library object: a list of texts with
// item data, a selection and the text of its edit field (the window text).
// Selecting an entry puts its text in the edit field; selecting none (-1 or
// an index out of range) empties it. Searches ignore case and start after
// the given index, wrapping round to the top (-1 searches the whole list).
// CBS_SORT: AddString puts the text in its sorted place (letter case
// ignored, after equal texts); InsertString never sorts. A drop-down list
// (CBS_DROPDOWNLIST) has no edit field to type in; in a drop-down the user's
// typing clears the selection and sends CBN_EDITCHANGE. CBN_SELCHANGE is
// sent for the user's picks only. An owner-drawn combo (CBS_OWNERDRAWFIXED)
// keeps its texts with CBS_HASSTRINGS and has its items drawn by its
// object's DrawItem. The dropped list is never narrower than the combo.
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/owner_draw.h"
#include "platform/dialogs/wnd.h"

inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_TYPEMASK = 0x0003;

inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;

inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr int CB_ERR = -1;

namespace plat {
// The height of a combo's list items (and of an owner-drawn fixed item),
// pixels: the text height and 3.
inline constexpr int kComboItemHeight = 16;
}  // namespace plat

class PLATFORM_API CComboBox : public CWnd {
 public:
  // A child combo of `parent`; `style` holds the CBS_ and WS_ bits.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The new entry's index.
  int AddString(const char* text);
  // At `index`; -1 appends.
  int InsertString(int index, const char* text);
  // The number of entries left; CB_ERR for a bad index.
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  // The index selected, or CB_ERR (and no selection) for a bad index.
  int SetCurSel(int index);
  // Empty for a bad index.
  void GetLBText(int index, std::string& text) const;
  int FindString(int startAfter, const char* prefix) const;
  int FindStringExact(int startAfter, const char* text) const;
  // Selects the first entry that begins with `prefix`: its index, or CB_ERR
  // with the selection unchanged.
  int SelectString(int startAfter, const char* prefix);
  int GetLBTextLen(int index) const;
  // CB_ERR for a bad index.
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // The width set (never below the combo's own width); CB_ERR when refused.
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;

  // Paints one item of an owner-drawn combo; the base paints nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
