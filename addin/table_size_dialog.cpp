/*
 * Runs the column width and row height dialog over two static SizeList descriptors. Adding,
 * removing, loading, saving and edit checks are each written once and reach either list through
 * its member pointer. Values come from the SizeListSource when the dialog initialises, and go back
 * to it joined with ';' only on OK. In-place edits are checked between the begin and end edit
 * messages, and the text from before the edit is kept in one field shared by both lists.
 */
#include "addin/table_size_dialog.h"

#include <string>
#include <vector>

#include "addin/gridora_message.h"
#include "addin/size_lists.h"
#include "addin/uti_func.h"
#include "platform/dialogs/ddx.h"

namespace {

constexpr int kPositionWidth = 50;
constexpr int kValueWidth = 80;
constexpr int kPositionColumn = 0;
constexpr int kValueColumn = 1;

std::string ColumnLabel(int position) { return CUtiFunc::GetColumnName(position); }
std::string RowLabel(int position) { return std::to_string(position); }

}  // namespace

// One of the two lists: its texts, its stored name and the label of a position.
struct CTableSizeDialog::SizeList {
  CEditableListCtrl CTableSizeDialog::* list;
  const char* name;
  const char* positionHeading;
  const char* valueHeading;
  const char* invalidMessage;
  const char* removeQuestion;
  std::string (*label)(int position);
};

const CTableSizeDialog::SizeList& CTableSizeDialog::ColumnList() {
  static const SizeList sizes{&CTableSizeDialog::columns_, kColumnWidthsName, "Column", "Width",
                              "Invalid column width.", "Are you sure you want to remove this column width?",
                              &ColumnLabel};
  return sizes;
}

const CTableSizeDialog::SizeList& CTableSizeDialog::RowList() {
  static const SizeList sizes{&CTableSizeDialog::rows_, kRowHeightsName, "Row", "Height",
                              "Invalid row height.", "Are you sure you want to remove this row height?",
                              &RowLabel};
  return sizes;
}

BEGIN_MESSAGE_MAP(CTableSizeDialog, CDialog)
  ON_BN_CLICKED(IDC_ADD_COLUMN, &CTableSizeDialog::OnAddColumnWidth)
  ON_BN_CLICKED(IDC_REMOVE_COLUMN, &CTableSizeDialog::OnRemoveColumnWidth)
  ON_BN_CLICKED(IDC_ADD_ROW, &CTableSizeDialog::OnAddRowHeight)
  ON_BN_CLICKED(IDC_REMOVE_ROW, &CTableSizeDialog::OnRemoveRowHeight)
  ON_MESSAGE(WM_SUBITEM_BEGIN_EDIT, &CTableSizeDialog::OnBeginEdit)
  ON_MESSAGE(WM_SUBITEM_END_EDIT, &CTableSizeDialog::OnEndEdit)
END_MESSAGE_MAP()

CTableSizeDialog::CTableSizeDialog(int mode, CWnd* parent, HeldSizeLists* held)
    : CDialog(kTableSizeDialogId, parent), source_(mode, held) {
  RegisterOptionDialogTemplates();
}

void CTableSizeDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_VALUE, value_);
  DDX_Control(dx, IDC_COLUMNS, columns_);
  DDX_Control(dx, IDC_ROWS, rows_);
}

BOOL CTableSizeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const SizeList* sizes : {&RowList(), &ColumnList()}) {
    CEditableListCtrl& list = this->*sizes->list;
    list.InsertColumn(kPositionColumn, sizes->positionHeading, LVCFMT_CENTER, kPositionWidth);
    list.InsertColumn(kValueColumn, sizes->valueHeading, LVCFMT_CENTER, kValueWidth);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.SetFirstEditableColumn(kValueColumn);
  }
  // The columns must exist before LoadSizes runs, because it sets the text of the value column.
  LoadSizes();
  return TRUE;
}

void CTableSizeDialog::LoadSizes() {
  for (const SizeList* sizes : {&ColumnList(), &RowList()}) {
    CEditableListCtrl& list = this->*sizes->list;
    int position = 0;
    for (const std::string& value : SplitSizeList(source_.Read(sizes->name))) {
      // Positions are labelled from 1, so the third stored value gets label(3).
      const int row = list.InsertItem(position, sizes->label(position + 1).c_str());
      list.SetItemText(row, kValueColumn, value.c_str());
      ++position;
    }
  }
}

// Written also when empty: no widths means none.
void CTableSizeDialog::SaveSizes() {
  for (const SizeList* sizes : {&RowList(), &ColumnList()}) {
    const CEditableListCtrl& list = this->*sizes->list;
    std::vector<std::string> values;
    for (int row = 0; row < list.GetItemCount(); ++row) values.push_back(list.GetItemText(row, kValueColumn));
    source_.Write(sizes->name, JoinSizeList(values));
  }
}

void CTableSizeDialog::OnOK() {
  // The lists are written before the base class ends the dialog. Cancel never reaches this point,
  // so it leaves the stored lists as they were.
  SaveSizes();
  CDialog::OnOK();
}

void CTableSizeDialog::Add(const SizeList& sizes) {
  // UpdateData copies the edit box into value_. The only check is IsValidListedSize, so any
  // non-empty text without ';' is accepted.
  if (!UpdateData(TRUE) || !IsValidListedSize(value_)) {
    GridoraMessage(this, sizes.invalidMessage);
    return;
  }
  CEditableListCtrl& list = this->*sizes.list;
  const int count = list.GetItemCount();
  // The value is appended at the end and labelled by the new count: with three widths listed, the
  // new one shows position 4.
  const int row = list.InsertItem(count, sizes.label(count + 1).c_str());
  list.SetItemText(row, kValueColumn, value_.c_str());
}

void CTableSizeDialog::Remove(const SizeList& sizes) {
  if (GridoraMessage(this, sizes.removeQuestion, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
  CEditableListCtrl& list = this->*sizes.list;
  // Deleting from the last row down keeps the indexes of the rows still to be visited. The
  // question is asked even when nothing is selected.
  for (int row = list.GetItemCount() - 1; row >= 0; --row)
    if (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) list.DeleteItem(row);
  // Relabelling keeps the positions consecutive: after row 2 of 4 is removed, the old rows 3 and 4
  // show as 2 and 3, which matches where their values land when joined.
  for (int row = 0; row < list.GetItemCount(); ++row)
    list.SetItemText(row, kPositionColumn, sizes.label(row + 1).c_str());
}

void CTableSizeDialog::OnAddColumnWidth() { Add(ColumnList()); }
void CTableSizeDialog::OnRemoveColumnWidth() { Remove(ColumnList()); }
void CTableSizeDialog::OnAddRowHeight() { Add(RowList()); }
void CTableSizeDialog::OnRemoveRowHeight() { Remove(RowList()); }

const CTableSizeDialog::SizeList* CTableSizeDialog::EditedList() {
  const CWnd* focus = CWnd::GetFocus();
  const HWND focused = focus ? focus->GetSafeHwnd() : nullptr;
  for (const SizeList* sizes : {&ColumnList(), &RowList()}) {
    CEditableListCtrl& list = this->*sizes->list;
    // The focus may be in the list's in-place editor rather than in the list itself. When the
    // focus is elsewhere, no list counts as edited and both edit handlers do nothing.
    if (focused && (focused == list.GetSafeHwnd() || focused == list.Editor().GetSafeHwnd())) return sizes;
  }
  return nullptr;
}

LRESULT CTableSizeDialog::OnBeginEdit(WPARAM item, LPARAM subItem) {
  if (const SizeList* sizes = EditedList())
    textBeforeEdit_ = (this->*sizes->list).GetItemText(static_cast<int>(item), static_cast<int>(subItem));
  return 0;
}

LRESULT CTableSizeDialog::OnEndEdit(WPARAM item, LPARAM subItem) {
  const SizeList* sizes = EditedList();
  if (!sizes) return 0;
  CEditableListCtrl& list = this->*sizes->list;
  const int row = static_cast<int>(item);
  const int column = static_cast<int>(subItem);
  // A valid text is kept. Otherwise the text saved at the begin message is put back; for example,
  // a width cleared to empty returns to its old value.
  if (IsValidListedSize(list.GetItemText(row, column))) return 0;
  list.SetItemText(row, column, textBeforeEdit_.c_str());
  GridoraMessage(this, sizes->invalidMessage);
  return 0;
}
