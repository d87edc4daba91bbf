// The link manager's dialog: its template, the list of links and the
// handlers of its buttons.
#include "cad/dialogs/xls_link_man_dlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cad/app/crash_handler.h"
#include "cad/app/link_folder_scan.h"
#include "cad/dialogs/component_library.h"
#include "cad/dialogs/workbook_chooser.h"
#include "cad/excel/excel_utils.h"
#include "cad/link/link_rewrite.h"
#include "cad/model/util/model_helpers.h"
#include "cad/model/util/product_texts.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/button.h"
#include "platform/dialogs/ddx.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/edit_ctrl.h"
#include "platform/win/files.h"
#include "platform/win/messages.h"
#include "platform/win/msgbox.h"
#include "platform/win/paths.h"
#include "platform/win/shell_browse.h"
#include "platform/win/shell_folders.h"

namespace {

// Column indexes in the order OnInitDialog inserts them. Column 0 holds the row's item text from
// InsertItem; the other columns are set with SetItemText.
enum LinkListColumn { kLinkFileColumn, kLinkSheetColumn, kLinkRangeColumn, kLinkFolderColumn };
constexpr int kNameColumnWidth = 80;
constexpr int kFolderColumnWidth = 160;

constexpr char kSelectLinkFirst[] = "You must select a link first.";
constexpr char kInvalidWorkbook[] = "You must enter a valid workbook path.";
constexpr char kInvalidSheet[] = "You must enter a valid worksheet name.";
constexpr char kUpdateFailed[] = "Unable to update the specified link.";
constexpr char kInvalidFolder[] = "You must enter a valid folder.";
constexpr char kNewFolderMissing[] =
    "The new folder does not exist. Are you sure you want to replace the old folder with this new folder?";
constexpr char kReplacedFormat[] = "Succeed to replace %s with %s.";
// How many tables the replacement changed, after the success text; when it
// changed none, the success text is not shown: it would say what did not happen.
constexpr char kReplacedCountFormat[] = " Replaced %d %s.";
constexpr char kNothingReplaced[] = "Nothing was replaced.";
constexpr char kNoTableBelowFormat[] = "Nothing was replaced: no table links to a workbook below %s.";
// Appended when tables kept their link because the new path would not fit.
constexpr char kSkippedFormat[] = " Skipped %d %s whose new path would not fit.";
constexpr char kBreakQuestion[] = "Are you sure you want to break this link?";
constexpr char kReplaceError[] = "Unknown fatal error raised in ReplaceLink.";
constexpr char kFolderBrowserTitle[] = "Pick a Directory";
constexpr UINT kBrowseNotBelowDomain = 0x0002;  // BIF_DONTGOBELOWDOMAIN
// The export looked up in the component library to pick a workbook from the document store.
// kPickerChars is the room, in char16_t units, handed to it.
constexpr char kPickerExport[] = "SelectDocumentFromProjectWiseServer";
constexpr std::size_t kPickerChars = 520;

using SelectDocumentFunction = int (*)(HWND owner, char16_t* buffer, std::size_t size);

// strlen(format) already counts the two-character markers, so the format, both texts and the
// terminator always fit.
std::string Formatted(const char* format, const std::string& first, const std::string& second = {}) {
  std::vector<char> text(std::strlen(format) + first.size() + second.size() + 1);
  std::snprintf(text.data(), text.size(), format, first.c_str(), second.c_str());
  return text.data();
}

std::string CountText(const char* format, int count) {
  char text[96];
  // With kReplacedCountFormat, a count of 3 gives " Replaced 3 tables." and a count of 1 gives "
  // Replaced 1 table.".
  std::snprintf(text, sizeof text, format, count, count == 1 ? "table" : "tables");
  return text;
}

std::string ReplacementText(const std::string& oldFolder, const std::string& newFolder, int replaced, int skipped) {
  std::string message;
  // With none replaced and 2 skipped the text is "Nothing was replaced. Skipped 2 tables whose new
  // path would not fit."; with neither, the text names the old folder.
  if (replaced > 0) message = Formatted(kReplacedFormat, oldFolder, newFolder) + CountText(kReplacedCountFormat, replaced);
  else if (skipped > 0) message = kNothingReplaced;
  else message = Formatted(kNoTableBelowFormat, oldFolder);
  if (skipped > 0) message += CountText(kSkippedFormat, skipped);
  return message;
}

DialogTemplate LinkManagerTemplate() {
  // The control ids match the header's constants and the message map. -1 marks labels the code
  // never addresses, and IDOK is the Close button.
  DialogTemplate dialog{kLinkManagerDialogTemplate, kLinkManagerCaption, false, 287, 247, "MS Sans Serif", 8};
  dialog.controls = {
      {kLinkListId, WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 7, 7, 273, 100},
      {-1, "Static", "Workbook:", 0, 7, 116, 50, 8},
      {kLinkWorkbookId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 60, 114, 200, 12},
      {kLinkBrowseWorkbookId, "Button", "...", BS_PUSHBUTTON | WS_TABSTOP, 263, 114, 17, 12},
      {-1, "Static", "Worksheet:", 0, 7, 132, 50, 8},
      {kLinkSheetId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 60, 130, 80, 12},
      {-1, "Static", "Selection:", 0, 146, 132, 40, 8},
      {kLinkSelectionId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 190, 130, 90, 12},
      {kLinkUpdateId, "Button", "&Update", BS_PUSHBUTTON | WS_TABSTOP, 7, 148, 60, 14},
      {kLinkOpenInExcelId, "Button", "&Open workbook in Excel", BS_PUSHBUTTON | WS_TABSTOP, 70, 148, 100, 14},
      {kLinkBreakId, "Button", "&Break Link", BS_PUSHBUTTON | WS_TABSTOP, 173, 148, 60, 14},
      {-1, "Static", "Old folder:", 0, 7, 174, 50, 8},
      {kLinkOldFolderId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 60, 172, 200, 12},
      {kLinkBrowseOldFolderId, "Button", "...", BS_PUSHBUTTON | WS_TABSTOP, 263, 172, 17, 12},
      {-1, "Static", "New folder:", 0, 7, 190, 50, 8},
      {kLinkNewFolderId, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 60, 188, 200, 12},
      {kLinkBrowseNewFolderId, "Button", "...", BS_PUSHBUTTON | WS_TABSTOP, 263, 188, 17, 12},
      {kLinkReplaceId, "Button", "&Replace", BS_PUSHBUTTON | WS_TABSTOP, 7, 206, 60, 14},
      {IDOK, "Button", "&Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 230, 226, 50, 14},
  };
  return dialog;
}

// Registers the template during static initialization, before any CXlsLinkManDlg is built from
// kLinkManagerDialogTemplate. The bool exists only to run the lambda.
const bool kLinkManagerTemplateRegistered = [] {
  plat::RegisterDialogTemplate(LinkManagerTemplate());
  return true;
}();

// The drive ("C:") and folder ("\a\b\") of a path; either may be empty.
void SplitDriveFolder(const std::string& path, std::string& drive, std::string& folder) {
  // No part can be longer than the whole path, so path.size() + 1 bytes hold each part with its
  // terminator. For example, "C:\a\b\x.xls" gives "C:" and "\a\b\".
  std::vector<char> driveBuffer(path.size() + 1), folderBuffer(path.size() + 1);
  _splitpath(path.c_str(), driveBuffer.data(), folderBuffer.data(), nullptr, nullptr);
  drive = driveBuffer.data();
  folder = folderBuffer.data();
}

}  // namespace

BEGIN_MESSAGE_MAP(CXlsLinkManDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, kLinkListId, &CXlsLinkManDlg::OnLinkChanged)
  ON_BN_CLICKED(kLinkBrowseWorkbookId, &CXlsLinkManDlg::OnBrowseWorkbook)
  ON_BN_CLICKED(kLinkUpdateId, &CXlsLinkManDlg::OnUpdateLink)
  ON_BN_CLICKED(kLinkOpenInExcelId, &CXlsLinkManDlg::OnOpenInExcel)
  ON_BN_CLICKED(kLinkBrowseOldFolderId, &CXlsLinkManDlg::OnBrowseOldFolder)
  ON_BN_CLICKED(kLinkBrowseNewFolderId, &CXlsLinkManDlg::OnBrowseNewFolder)
  ON_BN_CLICKED(kLinkReplaceId, &CXlsLinkManDlg::OnReplaceFolder)
  ON_BN_CLICKED(kLinkBreakId, &CXlsLinkManDlg::OnBreakLink)
END_MESSAGE_MAP()

CXlsLinkManDlg::CXlsLinkManDlg(const CXlsLinkMan& links, CWnd* parent)
    : CDialog(kLinkManagerDialogTemplate, parent), m_links(links) {}

void CXlsLinkManDlg::DoDataExchange(CDataExchange* dx) {
  // These calls let UpdateData(TRUE) in the handlers read the five edits into the strings; they
  // also attach the list to m_list.
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kLinkListId, m_list);
  DDX_Text(dx, kLinkWorkbookId, m_workbook);
  DDX_Text(dx, kLinkSheetId, m_sheet);
  DDX_Text(dx, kLinkSelectionId, m_selection);
  DDX_Text(dx, kLinkOldFolderId, m_oldFolder);
  DDX_Text(dx, kLinkNewFolderId, m_newFolder);
}

BOOL CXlsLinkManDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.InsertColumn(kLinkFileColumn, "Workbook", LVCFMT_LEFT, kNameColumnWidth);
  m_list.InsertColumn(kLinkSheetColumn, "Worksheet", LVCFMT_LEFT, kNameColumnWidth);
  m_list.InsertColumn(kLinkRangeColumn, "Selection", LVCFMT_LEFT, kNameColumnWidth);
  m_list.InsertColumn(kLinkFolderColumn, "Folder", LVCFMT_LEFT, kFolderColumnWidth);
  RefreshLinkList();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  return TRUE;
}

void CXlsLinkManDlg::RefreshLinkList() {
  // Rows and m_rowLinks are cleared together, so each new row's item data indexes a link added in
  // this pass.
  m_list.DeleteAllItems();
  m_rowLinks.clear();
  for (int i = 0; i < m_links.GetSize(); ++i) InsertLinkRow(m_links[i], i);
}

void CXlsLinkManDlg::InsertLinkRow(const xlslinkinfo& link, int index) {
  std::string drive, folder;
  SplitDriveFolder(link.workbookPath, drive, folder);
  const int row = m_list.InsertItem(index, PathFindFileName(link.workbookPath.c_str()));
  m_list.SetItemText(row, kLinkSheetColumn, link.sheet.c_str());
  m_list.SetItemText(row, kLinkRangeColumn, link.range.c_str());
  m_list.SetItemText(row, kLinkFolderColumn, (drive + folder).c_str());
  // The item data is the index this link gets from the push_back below.
  m_list.SetItemData(row, m_rowLinks.size());
  m_rowLinks.push_back(link);
}

xlslinkinfo CXlsLinkManDlg::GetLinkFromRow(int index) const {
  // A row out of range, such as -1, or item data beyond m_rowLinks gives an empty link.
  if (index < 0 || index >= m_list.GetItemCount()) return {};
  const DWORD_PTR stored = m_list.GetItemData(index);
  return stored < m_rowLinks.size() ? m_rowLinks[stored] : xlslinkinfo{};
}

int CXlsLinkManDlg::SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

int CXlsLinkManDlg::Tell(const char* text, UINT type) {
  // Every message carries the product title and the information icon. The pressed button's id
  // comes back for the Yes/No questions.
  return MessageBox(m_hWnd, text, gridora::kProductTitle, type | MB_ICONINFORMATION);
}

void CXlsLinkManDlg::ClearLinkFields() {
  m_workbook.clear();
  m_sheet.clear();
  m_selection.clear();
  // The members and the edits are cleared separately, because SetDlgItemText leaves the members
  // alone.
  for (const int field : {kLinkWorkbookId, kLinkSheetId, kLinkSelectionId}) SetDlgItemText(field, "");
}

void CXlsLinkManDlg::OnLinkChanged(NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // LVN_ITEMCHANGED also arrives for deselection and other state changes. Only a change from
  // unselected to selected fills the fields, so deselecting a row leaves them as they are.
  const bool nowSelected = (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                           !(change->uOldState & LVIS_SELECTED);
  if (!nowSelected) return;
  const xlslinkinfo link = GetLinkFromRow(change->iItem);
  m_workbook = link.workbookPath;
  m_sheet = link.sheet;
  m_selection = link.range;
  SetDlgItemText(kLinkWorkbookId, m_workbook.c_str());
  SetDlgItemText(kLinkSheetId, m_sheet.c_str());
  SetDlgItemText(kLinkSelectionId, m_selection.c_str());
}

bool CXlsLinkManDlg::PickWorkbookFromStore() {
  // Returns false, so OnBrowseWorkbook falls back to the file dialog, in four cases: no library
  // path is known, the library does not load, the export is missing, or the picker does not return
  // 1.
  const std::string path = ComponentLibraryPath();
  if (path.empty()) return false;
  const HMODULE component = LoadComponentLibrary(m_hWnd, path);
  if (!component) return false;
  const auto select = reinterpret_cast<SelectDocumentFunction>(GetProcAddress(component, kPickerExport));
  if (!select) return false;
  // The buffer is one char16_t larger than the picker is told and starts all zero, so the text
  // ends with a terminator even when the picker fills its whole room.
  std::vector<char16_t> buffer(kPickerChars + 1, u'\0');
  if (select(m_hWnd, buffer.data(), kPickerChars) != 1) return false;
  m_workbook = plat::Utf16ToUtf8(buffer.data());
  SetDlgItemText(kLinkWorkbookId, m_workbook.c_str());
  return true;
}

void CXlsLinkManDlg::OnBrowseWorkbook() {
  if (PickWorkbookFromStore()) return;
  if (!ChooseWorkbookFile(this, m_workbook)) return;
  SetDlgItemText(kLinkWorkbookId, m_workbook.c_str());
}

void CXlsLinkManDlg::OnUpdateLink() {
  // UpdateData(TRUE) is false when a field fails validation, and the handler then stops.
  if (!UpdateData(TRUE)) return;
  const int row = SelectedRow();
  if (row < 0) return void(Tell(kSelectLinkFirst));
  if (m_workbook.empty()) return void(Tell(kInvalidWorkbook));
  if (m_sheet.empty()) return void(Tell(kInvalidSheet));
  const xlslinkinfo oldLink = GetLinkFromRow(row);
  xlslinkinfo newLink;
  newLink.workbookPath = m_workbook;
  newLink.sheet = m_sheet;
  newLink.range = m_selection;
  if (CXlsLinkMan::SameLink(newLink, oldLink)) return;
  if (!m_links.ModifyLink(newLink, oldLink)) return void(Tell(kUpdateFailed));
  // The row is removed and put back only if no other row already shows the new link. Re-pointing a
  // link onto one already listed therefore leaves a single row.
  m_list.DeleteItem(row);
  bool listed = false;
  for (int i = 0; i < m_list.GetItemCount() && !listed; ++i) listed = CXlsLinkMan::SameLink(GetLinkFromRow(i), newLink);
  if (!listed) InsertLinkRow(newLink, row);
  ClearLinkFields();
}

void CXlsLinkManDlg::OnOpenInExcel() {
  if (!UpdateData(TRUE) || m_workbook.empty()) return;
  const std::string path = CZQUtiMStation::ResolveWorkbookPath(m_workbook);
  if (!PathFileExists(path.c_str())) return;
  ExcelUtils::StartExcel(true);
  ExcelUtils::ShowWorkbookRange(path, m_sheet, m_selection, 1, 0);
  ExcelUtils::ReleaseExcel();
}

void CXlsLinkManDlg::BrowseFolder(std::string& field) {
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.lpszTitle = kFolderBrowserTitle;
  // Only file-system folders can be returned. The field stays unchanged on Cancel or when the
  // chosen item has no path.
  info.ulFlags = BIF_RETURNONLYFSDIRS | kBrowseNotBelowDomain;
  LPITEMIDLIST list = SHBrowseForFolder(&info);
  if (!list) return;
  char path[MAX_PATH] = {};
  const BOOL hasPath = SHGetPathFromIDList(list, path);
  // The item list that SHBrowseForFolder returns belongs to the caller. It is freed whether or not
  // a path came from it.
  CoTaskMemFree(list);
  if (hasPath) field = path;
}

void CXlsLinkManDlg::OnBrowseOldFolder() {
  BrowseFolder(m_oldFolder);
  SetDlgItemText(kLinkOldFolderId, m_oldFolder.c_str());
}

void CXlsLinkManDlg::OnBrowseNewFolder() {
  BrowseFolder(m_newFolder);
  SetDlgItemText(kLinkNewFolderId, m_newFolder.c_str());
}

void CXlsLinkManDlg::OnReplaceFolder() {
  if (!UpdateData(TRUE)) return;
  if (m_oldFolder.empty() || m_newFolder.empty()) return void(Tell(kInvalidFolder));
  // The question is asked only when the new folder is not an existing directory, and only Yes goes
  // on.
  if (!PathIsDirectory(m_newFolder.c_str()) && Tell(kNewFolderMissing, MB_YESNO) != IDYES) return;
  std::string oldDrive, oldPart, newDrive, newPart;
  // The trailing backslash makes _splitpath take the last name as a folder. Without it, "D:\Old"
  // would split into the folder "\" and the file name "Old".
  SplitDriveFolder(AddTrailingBackslash(m_oldFolder), oldDrive, oldPart);
  SplitDriveFolder(AddTrailingBackslash(m_newFolder), newDrive, newPart);
  // A path without a drive letter, such as a relative one, is refused here.
  if (oldDrive.empty() || oldPart.empty() || newDrive.empty() || newPart.empty()) return void(Tell(kInvalidFolder));
  const std::string oldFolder = oldDrive + oldPart, newFolder = newDrive + newPart;
  int skipped = 0;
  int replaced = 0;
  // The drawing is changed first. When that fails, the dialog's copy of the links and its rows
  // stay as they were.
  if (!ReplaceAllLink(oldFolder, newFolder, &skipped, &replaced)) return;
  ClearLinkFields();
  // The dialog's copy of the links is brought in line with the drawing, and the rows are rebuilt
  // from it.
  m_links.ReplaceFolder(oldFolder, newFolder);
  RefreshLinkList();
  Tell(ReplacementText(oldFolder, newFolder, replaced, skipped).c_str());
}

void CXlsLinkManDlg::OnBreakLink() {
  // The question comes before the selection check. With no row selected, the user confirms first
  // and is then told to select one.
  if (Tell(kBreakQuestion, MB_YESNO) != IDYES) return;
  const int row = SelectedRow();
  if (row < 0) return void(Tell(kSelectLinkFirst));
  m_links.BreakLink(GetLinkFromRow(row));
  m_list.DeleteItem(row);
  ClearLinkFields();
}

// A table whose new path would not fit its field keeps its link.
int CXlsLinkManDlg::ReplaceAllLink(const std::string& oldFolder, const std::string& newFolder, int* skipped,
                                   int* replaced) {
  // When the folders match in any letter case, the method returns success with nothing counted.
  if (plat::EqualsNoCase(oldFolder, newFolder)) return 1;
  try {
    bool corrupted = false;
    // Called for each table linked to a workbook below oldFolder, with the table's file position
    // and the workbook path to store.
    ForEachTableUnderFolder(oldFolder, newFolder, [&](UInt32 filePos, const std::string&, const std::string& workbook) {
      const StoredLinkForm form = StoredLinkFormAt(filePos);
      // A table whose new path does not fit its stored form is counted as skipped and left alone,
      // and the callback still returns true.
      if (!LinkTextsFit(form, {&workbook})) {
        if (skipped) ++*skipped;
        return true;
      }
      // The linkages form keeps the path under a key, so only that key is rewritten.
      if (form == StoredLinkForm::Linkages) {
        RewriteLinkLinkages(filePos, {{table_link_key::kWorkbookPath, workbook}});
        if (replaced) ++*replaced;
        return true;
      }
      // Any outcome other than LinkWrite::Corrupted counts as replaced. A damaged record makes the
      // callback return false and the method return 0.
      corrupted = RewriteLinkRecord(filePos, [&](TableLinkRecord& record) { record.workbookPath = workbook; }) ==
                  LinkWrite::Corrupted;
      if (!corrupted && replaced) ++*replaced;
      return !corrupted;
    });
    return corrupted ? 0 : 1;
  } catch (win_seh_exception& e) {
    ShowCrashReport(e, "CXlsLinkManDlg::ReplaceAllLink");
  } catch (...) {
    Tell(kReplaceError);
  }
  return 0;
}
