/*
 * A double click on an item label hit-tests the cell and, for a column at or past
 * firstEditableColumn_, StartEdit lays the edit over the cell with the cell's text and tells the
 * parent WM_SUBITEM_BEGIN_EDIT. The edit turns Enter or a focus loss into WM_SUBITEM_END_EDIT and
 * Escape into WM_SUBITEM_CANCEL_EDIT, all sent to the list. The list stores or drops the text,
 * hides the edit and sends the same message on to its parent. lastKey_ keeps the focus loss that
 * follows Enter or Escape from committing again.
 */
#include "common/editable_list_ctrl.h"

namespace {

// Stored in lastKey_ so that a later focus loss can see that a key already ended the edit.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
// The whole text, however long.
constexpr int kSelectAllEnd = 65535;
// There is no WS_VISIBLE, so the edit is created hidden and StartEdit shows it.
constexpr DWORD kEditorStyle = WS_CHILD | WS_BORDER | ES_WANTRETURN | ES_AUTOHSCROLL;

}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlSubEdit, CEdit)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CListCtrlSubEdit::CListCtrlSubEdit(CEditableListCtrl* owner) : owner_(owner) {}

void CListCtrlSubEdit::SetCell(int item, int subItem) {
  item_ = item;
  subItem_ = subItem;
}

BOOL CListCtrlSubEdit::PreTranslateMessage(MSG* msg) {
  // Consumed before the edit sees it. lastKey_ is set before the synchronous send because
  // HideEditor's SetFocus runs inside that send, and the focus loss it causes must find lastKey_
  // already non-zero.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && owner_) {
    lastKey_ = kKeyEnter;
    owner_->SendMessage(WM_SUBITEM_END_EDIT, static_cast<WPARAM>(item_), static_cast<LPARAM>(subItem_));
    return TRUE;
  }
  // lastKey_ is set even without an owner, so no later focus loss commits.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    lastKey_ = kKeyEscape;
    if (owner_) owner_->SendMessage(WM_SUBITEM_CANCEL_EDIT, 0, 0);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

void CListCtrlSubEdit::OnSetFocus(CWnd* oldWnd) {
  CEdit::OnSetFocus(oldWnd);
  SetSel(0, kSelectAllEnd);
  SendMessage(EM_SCROLLCARET);
  // Each new focus re-arms the commit on focus loss.
  lastKey_ = 0;
}

// Leaving the edit by a click elsewhere commits; the focus loss that follows
// Enter or Escape does not commit again.
void CListCtrlSubEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  ShowWindow(SW_HIDE);
  if (owner_ && lastKey_ == 0)
    owner_->SendMessage(WM_SUBITEM_END_EDIT, static_cast<WPARAM>(item_), static_cast<LPARAM>(subItem_));
}

BEGIN_MESSAGE_MAP(CEditableListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CEditableListCtrl::OnDblClick)
  ON_MESSAGE(WM_SUBITEM_END_EDIT, &CEditableListCtrl::OnEndEdit)
  ON_MESSAGE(WM_SUBITEM_CANCEL_EDIT, &CEditableListCtrl::OnCancelEdit)
END_MESSAGE_MAP()

CEditableListCtrl::CEditableListCtrl() : editor_(this) {}

// The owner is cleared first, so the focus loss during DestroyWindow sends nothing to a list that
// is going away.
CEditableListCtrl::~CEditableListCtrl() {
  editor_.SetOwner(nullptr);
  editor_.DestroyWindow();
}

void CEditableListCtrl::OnDblClick(NMHDR* notify, LRESULT* result) {
  *result = 0;
  LVHITTESTINFO hit;
  hit.pt = reinterpret_cast<NMITEMACTIVATE*>(notify)->ptAction;
  SubItemHitTest(&hit);
  // Clicks outside a label, such as on empty space or an icon, start no edit.
  if ((hit.flags & LVHT_ONITEMLABEL) == 0) return;
  editor_.SetCell(hit.iItem, hit.iSubItem);
  // firstEditableColumn_ defaults to 0, which makes every column editable.
  if (hit.iSubItem < firstEditableColumn_) return;
  StartEdit(hit.iItem, hit.iSubItem);
}

void CEditableListCtrl::StartEdit(int item, int subItem) {
  RECT cell{};
  GetSubItemRect(item, subItem, LVIR_LABEL, cell);
  // The edit is created on the first edit only and then reused. SetOwner restores the owner that
  // OnDestroy cleared.
  if (!editor_.GetSafeHwnd()) {
    editor_.SetOwner(this);
    editor_.Create(kEditorStyle, cell, this, kSubEditControlId);
    editor_.SetFont(GetFont());
  }
  editor_.SetWindowText(GetItemText(item, subItem).c_str());
  editor_.MoveWindow(&cell);
  editor_.ShowWindow(SW_SHOW);
  editor_.SetFocus();
  // The parent is told only after the edit holds the focus.
  GetParent()->SendMessage(WM_SUBITEM_BEGIN_EDIT, static_cast<WPARAM>(item), static_cast<LPARAM>(subItem));
}

void CEditableListCtrl::HideEditor() {
  // Moving the edit to an empty rectangle leaves nothing of it over the cell. Returning the focus
  // to the list ends the edit's focus.
  const RECT nowhere{};
  editor_.MoveWindow(&nowhere);
  editor_.ShowWindow(SW_HIDE);
  SetFocus();
}

// The text is written to the cell before HideEditor, so the parent already sees the new text when
// it is told.
LRESULT CEditableListCtrl::OnEndEdit(WPARAM item, LPARAM subItem) {
  std::string text;
  editor_.GetWindowText(text);
  SetItemText(static_cast<int>(item), static_cast<int>(subItem), text.c_str());
  HideEditor();
  GetParent()->SendMessage(WM_SUBITEM_END_EDIT, item, subItem);
  return 0;
}

// The cell keeps its old text. The 0, 0 from the edit is passed on unchanged.
LRESULT CEditableListCtrl::OnCancelEdit(WPARAM wParam, LPARAM lParam) {
  HideEditor();
  GetParent()->SendMessage(WM_SUBITEM_CANCEL_EDIT, wParam, lParam);
  return 0;
}

// The same order as the destructor: the edit is silenced and destroyed before the list.
void CEditableListCtrl::OnDestroy() {
  editor_.SetOwner(nullptr);
  editor_.DestroyWindow();
  CListCtrl::OnDestroy();
}
