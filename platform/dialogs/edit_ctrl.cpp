/*
 * Implements the edit control as a window class registered under WC_EDIT. Its handler keeps the
 * selection, the modified flag and the limit in the EditState it is given, while the text stays
 * the window text stored by DefWindowProc. Selections are code-point indices into the UTF-8 text
 * and become byte offsets only when text is replaced. Setting or replacing the text sends
 * EN_CHANGE to the parent. CEdit's methods only send the matching messages.
 */
#include "platform/dialogs/edit_ctrl.h"

#include <algorithm>
#include <string>

#include "platform/dialogs/control_windows.h"

namespace {

// Selections count code points; the text is UTF-8.
struct EditState {
  int start = 0;
  int end = 0;
  bool modified = false;
  int limit = 0;  // 0: none
};

// Continuation bytes have the form 10xxxxxx and every other byte starts a code point, so "é" (two
// bytes) counts once.
bool IsLead(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

int Length(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), IsLead));
}

// The byte offset of code point `index` (clamped to the end).
std::size_t ByteOffset(const std::string& text, int index) {
  // Example: for "aéb" (bytes 61 C3 A9 62), index 2 gives byte 3, and index 3 or more gives 4.
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsLead(text[i])) continue;
    if (seen++ == index) return i;
  }
  return text.size();
}

void NotifyChange(HWND hwnd) {
  // The control id goes in the low word and EN_CHANGE in the high word; the control's handle goes
  // in lParam.
  SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), EN_CHANGE),
              reinterpret_cast<LPARAM>(hwnd));
}

void SetSelection(EditState& state, HWND hwnd, WPARAM from, LPARAM to) {
  const int length = Length(plat::WindowTextOf(hwnd));
  // Casting through intptr_t turns a WPARAM of -1 back into -1. Example: with length 5, (7, 2)
  // clamps to (5, 2) and is swapped to (2, 5).
  const auto start = static_cast<int>(static_cast<std::intptr_t>(from));
  const auto end = static_cast<int>(to);
  if (start < 0) {  // -1 removes the selection, the caret staying where it ends
    state.start = state.end;
    return;
  }
  state.start = std::min(start, length);
  state.end = end < 0 ? length : std::min(end, length);
  if (state.start > state.end) std::swap(state.start, state.end);
}

// Writes through DefWindowProc instead of sending WM_SETTEXT, because Handle's WM_SETTEXT would
// reset the caret to 0 and clear the modified flag. Example: for "hxllo" with (1, 2), inserting
// "e" gives "hello" with the caret at 2.
LRESULT ReplaceSelection(EditState& state, HWND hwnd, const char* replacement) {
  std::string text = plat::WindowTextOf(hwnd);
  const std::size_t from = ByteOffset(text, state.start);
  const std::size_t to = ByteOffset(text, state.end);
  const std::string inserted = replacement ? replacement : "";
  // A null replacement inserts nothing and so deletes the selection.
  text.replace(from, to - from, inserted);
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  state.start = state.end = state.start + Length(inserted);
  state.modified = true;
  NotifyChange(hwnd);
  return 0;
}

LRESULT Handle(EditState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
      // Every WM_SETTEXT, even with an equal text, resets the selection, clears modified and sends
      // EN_CHANGE. That is why DDX loads skip equal texts.
      state.start = state.end = 0;
      state.modified = false;
      NotifyChange(hwnd);
      return result;
    }
    case EM_SETSEL: SetSelection(state, hwnd, wParam, lParam); return 0;
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(state.start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(state.end);
      // The return value packs each position into 16 bits. The pointer arguments get the full
      // values.
      return MAKELPARAM(static_cast<WORD>(state.start), static_cast<WORD>(state.end));
    case EM_REPLACESEL: return ReplaceSelection(state, hwnd, reinterpret_cast<const char*>(lParam));
    case EM_SETREADONLY: {
      const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // The style bit is changed directly and the call always answers TRUE.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_GETMODIFY: return state.modified ? TRUE : FALSE;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_LIMITTEXT: state.limit = static_cast<int>(wParam); return 0;
    // Scrolling is not modelled, so the caret is always reported as in view.
    case EM_SCROLLCARET: return TRUE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

const bool kEditCtrlRegistered = [] {
  // Runs when this file's statics are initialised, so the class is registered without an explicit
  // call.
  plat::RegisterControlClass(WC_EDIT, plat::StatefulControlProcedure<EditState, Handle>);
  return true;
}();

}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_EDIT, "", style, rect, parent, id);
}

// The third argument is ignored.
void CEdit::SetSel(int start, int end, BOOL) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(start)), end);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD from = 0, to = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}

void CEdit::ReplaceSel(const char* text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(readOnly), 0));
}

void CEdit::LimitText(int maxChars) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL modified) { ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(modified), 0); }
