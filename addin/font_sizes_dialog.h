#pragma once
// "Font Size Map": the text height and width in drawing units for each Excel
// point size (FontSizes), edited in a list whose heights and widths can be
// changed in place. Saved into the registry (or the lists the options sheet
// holds) on OK only.
#include <string>

#include "addin/option_dialog_templates.h"
#include "addin/size_list_source.h"
#include "common/editable_list_ctrl.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/dialog.h"

class CFontSizesDialog : public CDialog {
 public:
  enum : int { IDC_POINTS = 252, IDC_HEIGHT = 253, IDC_ADD = 254, IDC_REMOVE = 255, IDC_LIST = 256, IDC_WIDTH = 257 };

  CFontSizesDialog(int mode, CWnd* parent, HeldSizeLists* held = nullptr);

  BOOL OnInitDialog() override;
  void LoadSizes();
  void SaveSizes();

  CEditableListCtrl& List() { return list_; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnAdd();
  void OnRemove();
  // A cell edited in place keeps its text only when the list reads it back
  // as written; otherwise the add button's message and the old text.
  LRESULT OnBeginEdit(WPARAM item, LPARAM subItem);
  LRESULT OnEndEdit(WPARAM item, LPARAM subItem);
  DECLARE_MESSAGE_MAP()

 private:
  void SetRow(int row, const std::string& height, const std::string& width);

  CComboBox points_;
  std::string height_;
  std::string width_;
  CEditableListCtrl list_;
  SizeListSource source_;
  std::string textBeforeEdit_;
};
