#pragma once
// "Import Multiple Ranges": the list of workbook, worksheet and range items
// that the multi-table import brings into the drawing in one run. The list
// lives in the registry between runs (every add, edit and remove is written
// at once) and can be saved to and loaded from list files.
#include <string>
#include <vector>

#include "cad/dialogs/multi_import_list.h"
#include "cad/model/table/xls_link_info.h"
#include "common/editable_list_ctrl.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"

// The dialog's template number.
inline constexpr unsigned kImportMultiTablesDialogId = 2001;

class CImportMultiTablesDialog : public CDialog {
 public:
  enum : int {
    IDC_BROWSE = 202,
    IDC_ADD = 257,
    IDC_REMOVE = 258,
    IDC_WORKBOOK = 2008,
    IDC_WORKSHEET = 2011,
    IDC_RANGE = 2012,
    IDC_SAVE_LIST = 2015,
    IDC_LOAD_LIST = 2016,
    IDC_ITEMS = 2017,
  };

  explicit CImportMultiTablesDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Inserts the item in workbook order (letter case ignored; after equal
  // workbooks): its row, or -1 when an equal item is listed.
  int AddItem(const std::string& workbook, const std::string& worksheet, const std::string& range);
  // Adds the items of saved item texts as AddItem would one by one (a
  // duplicate of a row or of an earlier text left out), in time linear in
  // the rows and texts: the list is read and filled once. With `save`, each
  // new row's text is saved as well, in the texts' order.
  void AddItemTexts(const std::vector<std::string>& texts, bool save);

  void OnBrowseWorkbook();
  void OnAdd();
  void OnRemove();
  void OnSaveList();
  void OnLoadList();
  // wParam the row; 0.
  LRESULT OnBeginSubItemEdit(WPARAM item, LPARAM subItem);
  LRESULT OnSubItemEdited(WPARAM item, LPARAM subItem);

  CEditableListCtrl& List() { return m_list; }

  // Filled by "Import": one link per row, in list order.
  std::vector<xlslinkinfo> items;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  MultiImportItem RowItem(int row) const;
  void SetRowItem(int row, const MultiImportItem& item);
  int Message(const std::string& text, UINT buttons = MB_OK) const;
  // The Add button's message for a field holding "*" (or a missing
  // workbook); false when the item's fields are acceptable.
  bool RefusedField(const MultiImportItem& item, int& column);
  void EnableInputs(bool enable);
  void ListWorksheets(const std::string& path);

  CEditableListCtrl m_list;
  std::string m_workbook;
  CComboBox m_worksheet;
  std::string m_range;
  // The row's texts when its in-place edit began.
  MultiImportItem m_editedItem;
};
