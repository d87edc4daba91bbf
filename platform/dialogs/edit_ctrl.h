#pragma once
// The edit control ("Edit") and its class-library object. Its text is the
// window text; the selection runs from a start to an end character (UTF-8
// code points), both clamped to the text. Every change of the text, also by
// WM_SETTEXT, sends EN_CHANGE to the parent. A read-only edit refuses typing
// but not WM_SETTEXT. The focus selects nothing by itself.
#include <string>

#include "platform/core/export.h"
#include "platform/dialogs/wnd.h"

inline constexpr const char* WC_EDIT = "Edit";

inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETREADONLY = 0x00CF;

class PLATFORM_API CEdit : public CWnd {
 public:
  // A child edit of `parent`; `style` holds the ES_ and WS_ bits.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // -1 as the end selects to the end of the text; start -1 removes the
  // selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  // Replaces the selection (the caret when nothing is selected) with `text`.
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void LimitText(int maxChars = 0);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
};
