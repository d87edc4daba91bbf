/*
 * Implements the combo box as per-window ComboState: parallel vectors of texts and item data, a
 * selection index, the dropped width and the item height. Handle serves the list and selection
 * messages, hands the rest to HandleMore, and that in turn falls back to DefWindowProc. Select
 * keeps the window text equal to the selected entry's text. CComboBox methods wrap single messages
 * through Send, and Index sign-extends an int so that -1 arrives as an all-ones WPARAM. Handlers
 * read that value as out of range, as "append" in Insert, and as "search everything" in Find.
 */
#include "platform/dialogs/combo_box.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/textconv.h"
#include "platform/dialogs/control_windows.h"

namespace {

// `items` and `data` are always inserted, erased and cleared together, so they keep the same
// length. `selection` is CB_ERR or a valid index, and it is shifted on every insert and delete.
struct ComboState {
  std::vector<std::string> items;
  std::vector<DWORD_PTR> data;  // one per item
  int selection = CB_ERR;
  int droppedWidth = 0;  // 0: the combo's own width
  int itemHeight = plat::kComboItemHeight;

  // WPARAM is unsigned, so an index of -1 wraps to a huge value and fails this test.
  bool Valid(WPARAM index) const { return index < items.size(); }
};

int ComboWidth(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect.right - rect.left;
}

// Read from the current style on every add, so a style change affects later AddString calls.
bool Sorted(HWND hwnd) { return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_SORT) != 0; }

// Where a sorted combo puts a new text: after the texts that sort before it
// or equal it, letter case ignored.
// After the last entry not greater than the text, ignoring case: a binary
// search, so filling a sorted box stays linear in its size per entry.
std::size_t SortedPlace(const ComboState& state, const char* text) {
  // A null text sorts as the empty string.
  const std::string_view key = text ? text : "";
  // ASCII case only, bytes compared unsigned, as the texts' own ordering does.
  const auto lower = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
  };
  const auto less = [&](std::string_view a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
  };
  // Needs the list already in this order, which InsertString can break. Example: with {"apple",
  // "Banana", "cherry"}, the key "banana" does not sort before "Banana", so it lands at index 2.
  return static_cast<std::size_t>(std::upper_bound(state.items.begin(), state.items.end(), key, less) -
                                  state.items.begin());
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  // An empty prefix matches every entry; Find rejects a null prefix before this is reached.
  const std::size_t length = std::strlen(prefix);
  return text.size() >= length && plat::EqualsNoCase(text.substr(0, length), prefix);
}

// The first entry after `startAfter` (wrapping round) that matches.
int Find(const ComboState& state, WPARAM startAfter, const char* text, bool exact) {
  if (!text) return CB_ERR;
  const int count = static_cast<int>(state.items.size());
  const int after = static_cast<int>(startAfter);
  // For example, with 4 entries and startAfter 2 the entries are checked in the order 3, 0, 1, 2.
  // A startAfter of -1 or out of range starts at 0, and an empty list skips the loop, which also
  // avoids `% 0`.
  const int first = after >= 0 && after < count ? after + 1 : 0;
  for (int offset = 0; offset < count; ++offset) {
    const int index = (first + offset) % count;
    const std::string& item = state.items[static_cast<std::size_t>(index)];
    if (exact ? plat::EqualsNoCase(item, text) : StartsWithNoCase(item, text)) return index;
  }
  return CB_ERR;
}

LRESULT Select(ComboState& state, HWND hwnd, int index) {
  // An out-of-range index, -1 included, clears both the selection and the edit text.
  if (index < 0 || index >= static_cast<int>(state.items.size())) {
    state.selection = CB_ERR;
    ::SetWindowText(hwnd, "");
    return CB_ERR;
  }
  state.selection = index;
  ::SetWindowText(hwnd, state.items[static_cast<std::size_t>(index)].c_str());
  return index;
}

LRESULT Insert(ComboState& state, WPARAM at, const char* text) {
  // Any position past the end, including -1 sent through Index, appends.
  const std::size_t index = at < state.items.size() ? at : state.items.size();
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(index), text ? text : "");
  state.data.insert(state.data.begin() + static_cast<std::ptrdiff_t>(index), 0);
  // Keeps the same entry selected, e.g. selection 2 and an insert at 1 gives 3; CB_ERR (-1) is
  // never at or after index 0, so it stays CB_ERR.
  if (state.selection >= static_cast<int>(index)) ++state.selection;
  return static_cast<LRESULT>(index);
}

LRESULT Delete(ComboState& state, WPARAM at) {
  if (!state.Valid(at)) return CB_ERR;
  state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(at));
  state.data.erase(state.data.begin() + static_cast<std::ptrdiff_t>(at));
  // Deleting the selected entry drops the selection but leaves the window text as it was.
  if (state.selection == static_cast<int>(at)) state.selection = CB_ERR;
  else if (state.selection > static_cast<int>(at)) --state.selection;
  return static_cast<LRESULT>(state.items.size());
}

LRESULT CopyItem(const ComboState& state, WPARAM at, char* buffer) {
  if (!state.Valid(at)) return CB_ERR;
  const std::string& item = state.items[at];
  // Copies the text and its terminator, so the buffer needs CB_GETLBTEXTLEN + 1 bytes; a null
  // buffer only asks for the length.
  if (buffer) std::memcpy(buffer, item.c_str(), item.size() + 1);
  return static_cast<LRESULT>(item.size());
}

LRESULT SetDroppedWidth(ComboState& state, HWND hwnd, WPARAM width) {
  // The requested width is kept as is, and 0 means the combo's own width. The returned value is
  // never narrower than the combo at that moment, e.g. 80 on a combo 120 wide gives 120.
  state.droppedWidth = static_cast<int>(width);
  return std::max(state.droppedWidth, ComboWidth(hwnd));
}

LRESULT SetItemData(ComboState& state, WPARAM at, LPARAM data) {
  if (!state.Valid(at)) return CB_ERR;
  state.data[at] = static_cast<DWORD_PTR>(data);
  return 0;
}

LRESULT HandleMore(ComboState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case CB_GETITEMDATA: return state.Valid(wParam) ? static_cast<LRESULT>(state.data[wParam]) : CB_ERR;
    case CB_SETITEMDATA: return SetItemData(state, wParam, lParam);
    case CB_SETDROPPEDWIDTH: return SetDroppedWidth(state, hwnd, wParam);
    case CB_GETDROPPEDWIDTH: return std::max(state.droppedWidth, ComboWidth(hwnd));
    case CB_SETITEMHEIGHT:
      // wParam (the item index) is ignored: one height for every item, accepted from 1 to 255.
      if (lParam <= 0 || lParam > 255) return CB_ERR;
      state.itemHeight = static_cast<int>(lParam);
      return 0;
    case CB_GETITEMHEIGHT: return state.itemHeight;
    // The list is never reported as dropped, and showing it is accepted without any effect.
    case CB_GETDROPPEDSTATE: return FALSE;
    case CB_SHOWDROPDOWN: return TRUE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT Handle(ComboState& state, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only meaningful for the string messages; the other messages ignore it.
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (msg) {
    case CB_ADDSTRING:
      return Insert(state, Sorted(hwnd) ? SortedPlace(state, text) : state.items.size(), text);
    case CB_INSERTSTRING: return Insert(state, wParam, text);
    case CB_DELETESTRING: return Delete(state, wParam);
    // Leaves the window text unchanged.
    case CB_RESETCONTENT:
      state.items.clear();
      state.data.clear();
      state.selection = CB_ERR;
      return 0;
    case CB_GETCOUNT: return static_cast<LRESULT>(state.items.size());
    case CB_GETCURSEL: return state.selection;
    case CB_SETCURSEL: return Select(state, hwnd, static_cast<int>(wParam));
    case CB_GETLBTEXT: return CopyItem(state, wParam, reinterpret_cast<char*>(lParam));
    case CB_GETLBTEXTLEN: return state.Valid(wParam) ? static_cast<LRESULT>(state.items[wParam].size()) : CB_ERR;
    case CB_FINDSTRING: return Find(state, wParam, text, false);
    case CB_FINDSTRINGEXACT: return Find(state, wParam, text, true);
    case CB_SELECTSTRING: {
      // Prefix match; when nothing matches, both the selection and the text stay as they were.
      const int found = Find(state, wParam, text, false);
      return found == CB_ERR ? CB_ERR : Select(state, hwnd, found);
    }
    default: return HandleMore(state, hwnd, msg, wParam, lParam);
  }
}

const bool kComboBoxRegistered = [] {
  plat::RegisterControlClass(WC_COMBOBOX, plat::StatefulControlProcedure<ComboState, Handle>);
  return true;
}();

// Truncates the LRESULT to int and passes a pointer argument as lParam.
int Send(HWND hwnd, UINT msg, WPARAM wParam = 0, const void* lParam = nullptr) {
  return static_cast<int>(::SendMessage(hwnd, msg, wParam, reinterpret_cast<LPARAM>(lParam)));
}

WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<std::intptr_t>(index)); }

}  // namespace

int CComboBox::AddString(const char* text) { return Send(m_hWnd, CB_ADDSTRING, 0, text); }
int CComboBox::InsertString(int index, const char* text) { return Send(m_hWnd, CB_INSERTSTRING, Index(index), text); }
int CComboBox::DeleteString(UINT index) { return Send(m_hWnd, CB_DELETESTRING, index); }
void CComboBox::ResetContent() { Send(m_hWnd, CB_RESETCONTENT); }
int CComboBox::GetCount() const { return Send(m_hWnd, CB_GETCOUNT); }
int CComboBox::GetCurSel() const { return Send(m_hWnd, CB_GETCURSEL); }
int CComboBox::SetCurSel(int index) { return Send(m_hWnd, CB_SETCURSEL, Index(index)); }

void CComboBox::GetLBText(int index, std::string& text) const {
  // Negative means CB_ERR for a bad index; otherwise one extra byte holds the copied terminator,
  // which is trimmed afterwards.
  const int length = Send(m_hWnd, CB_GETLBTEXTLEN, Index(index));
  if (length < 0) {
    text.clear();
    return;
  }
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  Send(m_hWnd, CB_GETLBTEXT, Index(index), buffer.data());
  buffer.resize(static_cast<std::size_t>(length));
  text = std::move(buffer);
}

int CComboBox::FindString(int startAfter, const char* prefix) const {
  return Send(m_hWnd, CB_FINDSTRING, Index(startAfter), prefix);
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
  return Send(m_hWnd, CB_FINDSTRINGEXACT, Index(startAfter), text);
}

int CComboBox::SelectString(int startAfter, const char* prefix) {
  return Send(m_hWnd, CB_SELECTSTRING, Index(startAfter), prefix);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOX, "", style, rect, parent, id);
}

int CComboBox::GetLBTextLen(int index) const { return Send(m_hWnd, CB_GETLBTEXTLEN, Index(index)); }

// A bad index comes back as CB_ERR converted to DWORD_PTR.
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, Index(index), 0));
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMDATA, Index(index), static_cast<LPARAM>(data)));
}

int CComboBox::SetDroppedWidth(UINT width) { return Send(m_hWnd, CB_SETDROPPEDWIDTH, width); }
int CComboBox::GetDroppedWidth() const { return Send(m_hWnd, CB_GETDROPPEDWIDTH); }

int CComboBox::SetItemHeight(int index, UINT height) {
  // The index is forwarded, but the handler uses only the height and refuses 0 or values over 255
  // with CB_ERR.
  return static_cast<int>(::SendMessage(m_hWnd, CB_SETITEMHEIGHT, Index(index), static_cast<LPARAM>(height)));
}

int CComboBox::GetItemHeight(int index) const { return Send(m_hWnd, CB_GETITEMHEIGHT, Index(index)); }

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  // Every item gets the same fixed height; a null struct is ignored.
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(plat::kComboItemHeight);
}

// Draw and measure requests sent to the parent for this combo are served here and reported as
// handled; everything else goes to CWnd.
BOOL CComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  if (msg == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
