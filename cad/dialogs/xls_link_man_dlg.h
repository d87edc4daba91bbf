#pragma once
// The link manager's dialog: the links of the chosen tables, one row each;
// re-points a link, opens its workbook in Excel, breaks it, or replaces a
// folder in every link of the drawing. Every change is written at once.
#include <string>
#include <vector>

#include "cad/link/xls_link_man.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/list_ctrl.h"

// The dialog resource of the link manager.
inline constexpr char kLinkManagerDialogTemplate[] = "IDD_8F26A914_52E8_46D4_8BFE_FA09549BC9F0";
inline constexpr char kLinkManagerCaption[] = "Link Manager";

// Controls.
inline constexpr int kLinkWorkbookId = 201;
inline constexpr int kLinkBrowseWorkbookId = 202;
inline constexpr int kLinkListId = 211;
inline constexpr int kLinkSheetId = 219;
inline constexpr int kLinkSelectionId = 220;
inline constexpr int kLinkOpenInExcelId = 232;
inline constexpr int kLinkOldFolderId = 233;
inline constexpr int kLinkNewFolderId = 234;
inline constexpr int kLinkBrowseOldFolderId = 235;
inline constexpr int kLinkBrowseNewFolderId = 236;
inline constexpr int kLinkReplaceId = 237;
inline constexpr int kLinkUpdateId = 248;
inline constexpr int kLinkBreakId = 2007;

class CXlsLinkManDlg : public CDialog {
 public:
  // Works on its own copy of the links.
  CXlsLinkManDlg(const CXlsLinkMan& links, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // A row that becomes selected, by a click or by the keyboard, fills the
  // workbook, worksheet and selection fields with its link.
  void OnLinkChanged(NMHDR* header, LRESULT* result);
  void OnBrowseWorkbook();
  void OnUpdateLink();
  void OnOpenInExcel();
  void OnBrowseOldFolder();
  void OnBrowseNewFolder();
  void OnReplaceFolder();
  void OnBreakLink();

  // Replaces the folder in every linked table of the active model. 1, or 0
  // when a damaged link record or an error stopped it.
  // `skipped` (when given) counts the tables whose new path would not fit,
  // `replaced` those whose link was rewritten.
  int ReplaceAllLink(const std::string& oldFolder, const std::string& newFolder, int* skipped = nullptr,
                     int* replaced = nullptr);
  void RefreshLinkList();
  void InsertLinkRow(const xlslinkinfo& link, int index);
  // The link the row was made from (empty for no row). Not read back from
  // the columns: a web address or a document string does not survive being
  // split into folder and file.
  xlslinkinfo GetLinkFromRow(int index) const;

  const CXlsLinkMan& Links() const { return m_links; }

  std::string m_workbook;
  std::string m_sheet;
  std::string m_selection;
  std::string m_oldFolder;
  std::string m_newFolder;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedRow() const;
  void ClearLinkFields();
  int Tell(const char* text, UINT type = MB_OK);
  bool PickWorkbookFromStore();
  void BrowseFolder(std::string& field);

  CXlsLinkMan m_links;
  CListCtrl m_list;
  // The links the rows show; a row's item data is its index here.
  std::vector<xlslinkinfo> m_rowLinks;
};
