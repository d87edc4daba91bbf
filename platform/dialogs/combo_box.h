#pragma once
// The combo box control and its class-library object: a list of texts, a
// selection and the text of its edit field (the window text). Selecting an
// entry puts its text in the edit field. Searches ignore case and start after
// the given index, wrapping round to the top (-1 searches the whole list).
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"

inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;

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
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr int CB_ERR = -1;

class PLATFORM_API CComboBox : public CWnd {
 public:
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
};
