#pragma once
// The button control ("Button") and its class-library object: push buttons,
// check boxes and radio buttons. A click by the user (BM_CLICK) moves the
// focus to the button, toggles an automatic check box, checks an automatic
// radio button and clears the other radio buttons of its group (the
// siblings from the nearest WS_GROUP control before it to the next one), then
// sends BN_CLICKED to the parent. BM_SETCHECK changes the check only and
// notifies nobody.
#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"

inline constexpr const char* WC_BUTTON = "Button";

inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
inline constexpr DWORD BS_TYPEMASK = 0x000F;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;

inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;
inline constexpr UINT BST_FOCUS = 8;

namespace plat {

// Whether a button style is a radio button (automatic or not).
PLATFORM_API bool IsRadioButtonStyle(DWORD style);
// The radio buttons of the group that `button` is in, in creation order.
PLATFORM_API std::vector<HWND> RadioGroup(HWND button);

}  // namespace plat

PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

class PLATFORM_API CButton : public CWnd {
 public:
  // A child button of `parent`; `style` holds the BS_ kind and WS_ bits.
  BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};
