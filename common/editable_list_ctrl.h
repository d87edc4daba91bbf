#pragma once
// A report list whose cells are edited in place: a double click on a cell of
// an editable column puts a small edit over it; Enter or leaving the edit
// commits its text to the cell, Escape drops it. The list tells its parent
// with three private messages, sent (not posted). One source for both
// libraries that show size lists (the add-in's size dialogs, the CAD
// library's multi-table import).
#include "platform/dialogs/edit_ctrl.h"
#include "platform/dialogs/list_ctrl.h"

// wParam item, lParam sub-item: the cell has taken the edit's text.
inline constexpr UINT WM_SUBITEM_END_EDIT = WM_USER + 101;
// wParam and lParam 0: the edit was dropped.
inline constexpr UINT WM_SUBITEM_CANCEL_EDIT = WM_USER + 102;
// wParam item, lParam sub-item: an edit starts on the cell.
inline constexpr UINT WM_SUBITEM_BEGIN_EDIT = WM_USER + 103;

// The in-place edit's command number.
inline constexpr UINT kSubEditControlId = 3999;

class CEditableListCtrl;

class CListCtrlSubEdit : public CEdit {
 public:
  explicit CListCtrlSubEdit(CEditableListCtrl* owner);

  // Enter and Escape end the edit (consumed); other keys as an edit takes them.
  BOOL PreTranslateMessage(MSG* msg) override;

  int Item() const { return item_; }
  int SubItem() const { return subItem_; }
  // 0 while editing; 13 after Enter, 27 after Escape.
  int LastKey() const { return lastKey_; }
  void SetCell(int item, int subItem);
  // The list the edit tells; null while its list goes away.
  void SetOwner(CEditableListCtrl* owner) { owner_ = owner; }

 protected:
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

 private:
  int item_ = -1;
  int subItem_ = -1;
  int lastKey_ = 0;
  CEditableListCtrl* owner_;
};

class CEditableListCtrl : public CListCtrl {
 public:
  CEditableListCtrl();
  ~CEditableListCtrl() override;

  // Columns below it show text only.
  void SetFirstEditableColumn(int column) { firstEditableColumn_ = column; }
  int FirstEditableColumn() const { return firstEditableColumn_; }
  CListCtrlSubEdit& Editor() { return editor_; }

 protected:
  void OnDblClick(NMHDR* notify, LRESULT* result);
  LRESULT OnEndEdit(WPARAM item, LPARAM subItem);
  LRESULT OnCancelEdit(WPARAM wParam, LPARAM lParam);
  // The edit's window goes first, telling the list nothing on its way out.
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void StartEdit(int item, int subItem);
  void HideEditor();

  CListCtrlSubEdit editor_;
  int firstEditableColumn_ = 0;
};
