#pragma once
// "Specify the column widths and row heights": the fixed column widths and
// row heights (ColumnWidths, RowHeights), each a list of values by position,
// editable in place. Saved into the registry (or the lists the options sheet
// holds) on OK only.
#include <string>

#include "addin/option_dialog_templates.h"
#include "addin/size_list_source.h"
#include "common/editable_list_ctrl.h"
#include "platform/dialogs/dialog.h"

class CTableSizeDialog : public CDialog {
 public:
  enum : int {
    IDC_COLUMNS = 246,
    IDC_ROWS = 247,
    IDC_VALUE = 248,
    IDC_REMOVE_COLUMN = 251,
    IDC_REMOVE_ROW = 252,
    IDC_ADD_COLUMN = 253,
    IDC_ADD_ROW = 254,
  };

  CTableSizeDialog(int mode, CWnd* parent, HeldSizeLists* held = nullptr);

  BOOL OnInitDialog() override;
  void LoadSizes();
  void SaveSizes();

  CEditableListCtrl& Columns() { return columns_; }
  CEditableListCtrl& Rows() { return rows_; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnAddColumnWidth();
  void OnRemoveColumnWidth();
  void OnAddRowHeight();
  void OnRemoveRowHeight();
  // A value edited in place stays only when the list reads it back as the
  // same value; otherwise the add button's message and the old text.
  LRESULT OnBeginEdit(WPARAM item, LPARAM subItem);
  LRESULT OnEndEdit(WPARAM item, LPARAM subItem);
  DECLARE_MESSAGE_MAP()

 private:
  struct SizeList;
  static const SizeList& ColumnList();
  static const SizeList& RowList();
  void Add(const SizeList& sizes);
  void Remove(const SizeList& sizes);
  // The list whose cell is being edited: the one holding the focus, itself
  // or in its editor.
  const SizeList* EditedList();

  std::string value_;
  CEditableListCtrl columns_;
  CEditableListCtrl rows_;
  SizeListSource source_;
  std::string textBeforeEdit_;
};
