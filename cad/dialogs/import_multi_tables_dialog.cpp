/*
 * Keeps a list of workbook, worksheet and range items, sorted by workbook with letter case
 * ignored, and mirrors it in the registry: each item's text is a value name with empty data under
 * the multi-import list section. Opening the dialog reads those value names back into the list.
 * Add checks the typed fields, inserts the row and saves it. Remove deletes selected rows and
 * their values. An in-place edit is checked when it ends, and its old value is replaced. Loading a
 * list file clears both the list and the registry key and refills both, and Import turns each row
 * into a link.
 */
#include "cad/dialogs/import_multi_tables_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

#include "cad/dialogs/workbook_chooser.h"
#include "cad/excel/excel_session.h"
#include "cad/excel/excel_utils.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/model/options/options_registry.h"
#include "cad/model/util/product_texts.h"
#include "common/registry.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/ddx.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "platform/win/registry.h"
#include "platform/win/stdio_file.h"

namespace {

namespace id = excel_dispid;

constexpr char kMultiImportCaption[] = "Import Multiple Ranges";
constexpr char kMissingWorkbookFormat[] = "Cannot find %s.";
constexpr char kInvalidListWorkbook[] = "Invalid workbook.";
constexpr char kInvalidWorksheet[] = "Invalid worksheet.";
constexpr char kInvalidRange[] = "Invalid Range.";
constexpr char kDuplicateItem[] = "There is already an item with the same workbook, worksheet and range in the list.";
constexpr char kRemoveItemsQuestion[] = "Are you sure you want to remove the selected item(s) from the list?";
constexpr char kListExtension[] = ".zqxls";
constexpr char kListFilter[] = "Excel File List (*.zqxls)|*.zqxls|All Files (*.*)|*.*||";
constexpr DWORD kFileDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr DWORD kListStyles = LVS_EX_LABELTIP | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
// These indices select list columns, the entries of kColumns and the remembered texts in
// OnSubItemEdited, so the three orders must stay the same.
constexpr int kWorkbookColumn = 0;
constexpr int kWorksheetColumn = 1;
constexpr int kRangeColumn = 2;
struct Column {
  const char* heading;
  int width;
};
constexpr Column kColumns[] = {{"Workbook", 200}, {"Worksheet", 120}, {"Range", 80}};

DialogTemplate ImportMultiTablesTemplate() {
  const DWORD tab = WS_TABSTOP;
  DialogTemplate dialog{plat::NumberedTemplateName(kImportMultiTablesDialogId), kMultiImportCaption, false, 287, 218,
                        "Microsoft Sans Serif", 8};
  dialog.controls = {
      {-1, "Static", "Workbook:", 0, 7, 9, 40, 8},
      {CImportMultiTablesDialog::IDC_WORKBOOK, "Edit", "", ES_AUTOHSCROLL | tab, 50, 7, 208, 12},
      {CImportMultiTablesDialog::IDC_BROWSE, "Button", "...", BS_PUSHBUTTON | tab, 262, 7, 18, 12},
      {-1, "Static", "Worksheet:", 0, 7, 25, 40, 8},
      {CImportMultiTablesDialog::IDC_WORKSHEET, "ComboBox", "", CBS_DROPDOWN | tab, 50, 23, 100, 100},
      {-1, "Static", "Range:", 0, 158, 25, 26, 8},
      {CImportMultiTablesDialog::IDC_RANGE, "Edit", "", ES_AUTOHSCROLL | tab, 186, 23, 94, 12},
      {-1, "Static", "e.g., A1:D10", 0, 186, 37, 94, 8},
      {CImportMultiTablesDialog::IDC_ADD, "Button", "Add", BS_PUSHBUTTON | tab, 7, 48, 50, 14},
      {CImportMultiTablesDialog::IDC_REMOVE, "Button", "Remove", BS_PUSHBUTTON | tab, 61, 48, 50, 14},
      {CImportMultiTablesDialog::IDC_SAVE_LIST, "Button", "Save List", BS_PUSHBUTTON | tab, 176, 48, 50, 14},
      {CImportMultiTablesDialog::IDC_LOAD_LIST, "Button", "Load List", BS_PUSHBUTTON | tab, 230, 48, 50, 14},
      {CImportMultiTablesDialog::IDC_ITEMS, WC_LISTVIEW, "", LVS_REPORT | LVS_SHOWSELALWAYS | tab, 7, 66, 273, 124},
      {IDOK, "Button", "Import", BS_DEFPUSHBUTTON | tab, 176, 197, 50, 14},
      {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | tab, 230, 197, 50, 14},
  };
  return dialog;
}

// Registers the template during static initialisation, before any dialog can be built from
// kImportMultiTablesDialogId; the bool only forces the lambda to run.
const bool kMultiImportTemplateRegistered = [] {
  plat::RegisterDialogTemplate(ImportMultiTablesTemplate());
  return true;
}();

// A "*" is refused in every field, both when adding and when editing in place.
bool HasStar(const std::string& text) { return text.find('*') != std::string::npos; }

// The buffer holds the format's size including its null, plus the workbook's length, which fits
// the output because "%s" is replaced. For "a.xls", the buffer is 16 + 5 = 21 chars, snprintf
// writes "Cannot find a.xls." (18 chars), and resize cuts the buffer to those 18.
std::string CannotFind(const std::string& workbook) {
  std::string text(sizeof kMissingWorkbookFormat + workbook.size(), '\0');
  text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), kMissingWorkbookFormat, workbook.c_str())));
  return text;
}

// The item's text is the value name and its data stays empty; the options root is set first so the
// section resolves under it.
void SaveItem(const MultiImportItem& item) {
  SetOptionsRegistryRoot();
  CRegistry::SetString(kMultiImportListSection, ItemText(item).c_str(), "");
}

void ForgetItem(const MultiImportItem& item) {
  SetOptionsRegistryRoot();
  CRegistry::DeleteValue(kMultiImportListSection, ItemText(item).c_str());
}

// Compares only the workbook, so stable_sort and merge keep the existing order of items in the
// same workbook.
bool WorkbookBefore(const MultiImportItem& a, const MultiImportItem& b) {
  return CompareNoCase(a.workbook, b.workbook) < 0;
}

// Items in an order where SameItem is equivalence.
struct ItemOrder {
  bool operator()(const MultiImportItem& a, const MultiImportItem& b) const {
    if (const int workbook = CompareNoCase(a.workbook, b.workbook)) return workbook < 0;
    if (const int worksheet = CompareNoCase(a.worksheet, b.worksheet)) return worksheet < 0;
    return CompareNoCase(a.range, b.range) < 0;
  }
};

// Builds the full current-user key itself and returns only the value names, in enumeration order;
// the data is ignored.
std::vector<std::string> SavedItemTexts() {
  std::vector<std::string> names, data;
  const std::string key = std::string("Software\\") + kCompanyProductPath + "\\" + kMultiImportListSection;
  CRegistry::EnumValues(HKEY_CURRENT_USER, key.c_str(), FALSE, names, data);
  return names;
}

}  // namespace

BEGIN_MESSAGE_MAP(CImportMultiTablesDialog, CDialog)
  ON_BN_CLICKED(IDC_BROWSE, &CImportMultiTablesDialog::OnBrowseWorkbook)
  ON_BN_CLICKED(IDC_ADD, &CImportMultiTablesDialog::OnAdd)
  ON_BN_CLICKED(IDC_REMOVE, &CImportMultiTablesDialog::OnRemove)
  ON_BN_CLICKED(IDC_SAVE_LIST, &CImportMultiTablesDialog::OnSaveList)
  ON_BN_CLICKED(IDC_LOAD_LIST, &CImportMultiTablesDialog::OnLoadList)
  ON_MESSAGE(WM_SUBITEM_BEGIN_EDIT, &CImportMultiTablesDialog::OnBeginSubItemEdit)
  ON_MESSAGE(WM_SUBITEM_END_EDIT, &CImportMultiTablesDialog::OnSubItemEdited)
END_MESSAGE_MAP()

CImportMultiTablesDialog::CImportMultiTablesDialog(CWnd* parent) : CDialog(kImportMultiTablesDialogId, parent) {}

// The worksheet combo is bound as a control only, so OnAdd reads its text with GetWindowText.
void CImportMultiTablesDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ITEMS, m_list);
  DDX_Text(dx, IDC_WORKBOOK, m_workbook);
  DDX_Control(dx, IDC_WORKSHEET, m_worksheet);
  DDX_Text(dx, IDC_RANGE, m_range);
}

BOOL CImportMultiTablesDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | kListStyles);
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column)
    m_list.InsertColumn(column, kColumns[column].heading, LVCFMT_LEFT, kColumns[column].width);
  SetOptionsRegistryRoot();
  // Passes no save flag because these texts already come from the registry.
  AddItemTexts(SavedItemTexts(), false);
  return TRUE;
}

MultiImportItem CImportMultiTablesDialog::RowItem(int row) const {
  return {m_list.GetItemText(row, kWorkbookColumn), m_list.GetItemText(row, kWorksheetColumn),
          m_list.GetItemText(row, kRangeColumn)};
}

void CImportMultiTablesDialog::SetRowItem(int row, const MultiImportItem& item) {
  m_list.SetItemText(row, kWorkbookColumn, item.workbook.c_str());
  m_list.SetItemText(row, kWorksheetColumn, item.worksheet.c_str());
  m_list.SetItemText(row, kRangeColumn, item.range.c_str());
}

int CImportMultiTablesDialog::Message(const std::string& text, UINT buttons) const {
  return MessageBox(m_hWnd, text.c_str(), gridora::kProductTitle, buttons | MB_ICONINFORMATION);
}

// The scan relies on the list being sorted by workbook. Duplicates can only be in rows with an
// equal workbook, and all of those come before the first greater one, where the loop stops. With
// workbooks a, b, b, d, adding b checks a, b, b for duplicates and inserts at row 3.
int CImportMultiTablesDialog::AddItem(const std::string& workbook, const std::string& worksheet,
                                      const std::string& range) {
  const MultiImportItem item{workbook, worksheet, range};
  const int rows = m_list.GetItemCount();
  int at = rows;
  for (int row = 0; row < rows; ++row) {
    const MultiImportItem listed = RowItem(row);
    if (SameItem(listed, item)) return -1;
    if (CompareNoCase(listed.workbook, workbook) > 0) {
      at = row;
      break;
    }
  }
  // The row is created with the workbook text, and then all three columns are set at the index the
  // control returns.
  const int made = m_list.InsertItem(at, workbook.c_str());
  SetRowItem(made, item);
  return made;
}

// Snapshots the rows once. The set drops a text that equals a row or an earlier text, and a text
// that does not parse is skipped.
void CImportMultiTablesDialog::AddItemTexts(const std::vector<std::string>& texts, bool save) {
  std::vector<MultiImportItem> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row) rows.push_back(RowItem(row));
  std::set<MultiImportItem, ItemOrder> listed(rows.begin(), rows.end());
  std::vector<MultiImportItem> added;
  for (const std::string& text : texts) {
    std::optional<MultiImportItem> item = ParseItemText(text);
    if (!item || !listed.insert(*item).second) continue;
    if (save) SaveItem(*item);
    added.push_back(std::move(*item));
  }
  if (added.empty()) return;
  // AddItem puts an item after the rows of its workbook: a stable merge by
  // workbook, the rows first.
  std::stable_sort(added.begin(), added.end(), WorkbookBefore);
  std::vector<MultiImportItem> merged;
  merged.reserve(rows.size() + added.size());
  // On equal workbooks, merge takes from rows first, matching AddItem. With rows [a1, c1] and
  // texts c2, b1, added sorts to [b1, c2] and merged becomes [a1, b1, c1, c2].
  std::merge(rows.begin(), rows.end(), added.begin(), added.end(), std::back_inserter(merged), WorkbookBefore);
  // The list is refilled from merged, which already holds the old rows.
  if (!rows.empty()) m_list.DeleteAllItems();
  for (std::size_t row = 0; row < merged.size(); ++row)
    SetRowItem(m_list.InsertItem(static_cast<int>(row), merged[row].workbook.c_str()), merged[row]);
}

// Called around opening the workbook so its fields cannot change while worksheets are being
// listed.
void CImportMultiTablesDialog::EnableInputs(bool enable) {
  for (int control : {IDC_BROWSE, IDC_WORKBOOK, IDC_RANGE}) GetDlgItem(control)->EnableWindow(enable);
  m_worksheet.EnableWindow(enable);
}

// Every worksheet that is not hidden (very hidden ones, Visible 2, are
// listed); errors end the listing quietly.
void CImportMultiTablesDialog::ListWorksheets(const std::string& path) {
  try {
    int ok = 0;
    ExcelSession::Open(true, &ok, false, path.c_str(), 1, 0);
    if (ok) {
      COleDispatchDriver sheets = xl::GetObject(ExcelUtils::Book, id::kWorksheets);
      const LONG count = xl::GetLong(sheets, id::kCount);
      // The worksheets collection is counted from 1.
      for (LONG i = 1; i <= count; ++i) {
        COleDispatchDriver sheet = xl::CallObject(sheets, id::kItem, {plat::MakeVariantI4(i)});
        if (xl::GetLong(sheet, id::kVisible) != 0) m_worksheet.AddString(xl::GetText(sheet, id::kName).c_str());
      }
    }
    // The session is closed on success and on any exception alike.
    ExcelSession::Close();
  } catch (...) {
    ExcelSession::Close();
  }
}

// Clears the range and the worksheet list and text before listing the chosen workbook's sheets.
// The combo is a drop-down, so a name that is not listed can still be typed.
void CImportMultiTablesDialog::OnBrowseWorkbook() {
  if (!ChooseWorkbookFile(this, m_workbook)) return;
  m_range.clear();
  UpdateData(FALSE);
  EnableInputs(false);
  m_worksheet.ResetContent();
  m_worksheet.SetWindowText("");
  ListWorksheets(m_workbook);
  EnableInputs(true);
}

// Checks workbook, then worksheet, then range, and only the first refused field sets `column`.
// When nothing is refused, `column` is left as the caller set it.
bool CImportMultiTablesDialog::RefusedField(const MultiImportItem& item, int& column) {
  if (HasStar(item.workbook)) {
    column = kWorkbookColumn;
    Message(CannotFind(item.workbook));
  } else if (HasStar(item.worksheet)) {
    column = kWorksheetColumn;
    Message(kInvalidWorksheet);
  } else if (HasStar(item.range)) {
    column = kRangeColumn;
    Message(kInvalidRange);
  } else {
    return false;
  }
  return true;
}

// UpdateData(TRUE) pulls the workbook and range texts. The worksheet is trimmed, and an empty
// range is accepted.
void CImportMultiTablesDialog::OnAdd() {
  if (!UpdateData(TRUE)) return;
  std::string worksheet;
  m_worksheet.GetWindowText(worksheet);
  const MultiImportItem item{m_workbook, TrimmedText(worksheet), m_range};
  // A workbook holding "*" gets the same message as a missing file. This means RefusedField below
  // can only refuse the worksheet or the range.
  if (HasStar(item.workbook) || !PathFileExists(item.workbook.c_str())) {
    Message(CannotFind(item.workbook));
    return;
  }
  if (item.worksheet.empty()) {
    Message(kInvalidWorksheet);
    return;
  }
  int column = 0;
  if (RefusedField(item, column)) return;
  if (AddItem(item.workbook, item.worksheet, item.range) == -1) {
    Message(kDuplicateItem);
    return;
  }
  // The registry is written only after the row was actually inserted.
  SaveItem(item);
}

// Walks backwards so that deleting a row does not shift the rows still to be visited.
void CImportMultiTablesDialog::OnRemove() {
  if (Message(kRemoveItemsQuestion, MB_YESNO) != IDYES) return;
  for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
    if ((m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    ForgetItem(RowItem(row));
    m_list.DeleteItem(row);
  }
}

// Snapshots the whole row so a refused edit can be undone and the old registry value found.
LRESULT CImportMultiTablesDialog::OnBeginSubItemEdit(WPARAM item, LPARAM) {
  m_editedItem = RowItem(static_cast<int>(item));
  return 0;
}

// Empty workbook keeps column 0 and empty worksheet sets column 1, while an empty range is
// accepted. For example, clearing the worksheet gives it back its remembered text through
// remembered[1].
LRESULT CImportMultiTablesDialog::OnSubItemEdited(WPARAM item, LPARAM) {
  const int row = static_cast<int>(item);
  const MultiImportItem edited = RowItem(row);
  const std::string* remembered[] = {&m_editedItem.workbook, &m_editedItem.worksheet, &m_editedItem.range};
  int column = 0;
  if (edited.workbook.empty()) {
    Message(kInvalidListWorkbook);
  } else if (edited.worksheet.empty()) {
    column = kWorksheetColumn;
    Message(kInvalidWorksheet);
  } else if (!RefusedField(edited, column)) {
    column = -1;
  }
  // A refused text gives its column the old text back: a "*" would split
  // the saved item text differently.
  if (column >= 0) {
    m_list.SetItemText(row, column, remembered[column]->c_str());
    return 0;
  }
  // Nothing is written when SameItem finds the edited row equal to the snapshot.
  if (SameItem(edited, m_editedItem)) return 0;
  // A clash with any other row restores every column of the edited row.
  for (int other = 0; other < m_list.GetItemCount(); ++other) {
    if (other == row || !SameItem(RowItem(other), edited)) continue;
    Message(kDuplicateItem);
    SetRowItem(row, m_editedItem);
    return 0;
  }
  // The old value is deleted only when the snapshot had a workbook and a worksheet, and then the
  // snapshot is cleared.
  if (!m_editedItem.workbook.empty() && !m_editedItem.worksheet.empty()) {
    ForgetItem(m_editedItem);
    m_editedItem = {};
  }
  SaveItem(edited);
  return 0;
}

// modeCreate truncates an existing file. A file error is reported and the list is left unchanged.
void CImportMultiTablesDialog::OnSaveList() {
  CFileDialog chooser(FALSE, kListExtension, nullptr, kFileDialogFlags, kListFilter, this);
  if (chooser.DoModal() != IDOK) return;
  std::vector<MultiImportItem> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row) rows.push_back(RowItem(row));
  try {
    CStdioFile file(chooser.GetPathName().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    WriteListFile(file, rows);
    file.Close();
  } catch (const CFileException& error) {
    error.ReportError();
  }
}

// The list is emptied first. The registry key is deleted only after the file has been read, and
// then AddItemTexts with save rebuilds it from the file's lines.
void CImportMultiTablesDialog::OnLoadList() {
  CFileDialog chooser(TRUE, kListExtension, nullptr, kFileDialogFlags, kListFilter, this);
  if (chooser.DoModal() != IDOK) return;
  m_list.DeleteAllItems();
  try {
    const std::vector<std::string> lines = ReadListFile(chooser.GetPathName());
    SetOptionsRegistryRoot();
    CRegistry::DeleteKey(kMultiImportListSection);
    AddItemTexts(lines, true);
  } catch (const CFileException& error) {
    error.ReportError();
  }
}

// Appends one link per row in list order before closing with IDOK.
void CImportMultiTablesDialog::OnOK() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const MultiImportItem item = RowItem(row);
    xlslinkinfo link;
    link.workbookPath = item.workbook;
    link.sheet = item.worksheet;
    link.range = item.range;
    items.push_back(std::move(link));
  }
  CDialog::OnOK();
}
