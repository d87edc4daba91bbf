#pragma once
// The Other page: rotation, linked pictures' folder and path form, the
// import switches, the global options when editing, and the automatic option
// template. HasShiftChar, ShiftChar and ShiftPoints have no controls.
#include <string>

#include "addin/option_page.h"

class COtherPage : public COptionPage {
 public:
  enum : int {
    IDC_ROTATION = 225,
    IDC_PICTURES = 227,
    IDC_BROWSE = 228,
    IDC_LINK_PATH = 231,
    IDC_PRINT_AREA = 221,
    IDC_RANGE_NAME = 222,
    IDC_GLOBAL = 257,
    IDC_SPLIT = 245,
    IDC_AUTO_TEMPLATE = 272,
    IDC_TEMPLATE_PATH = 244,
  };

  explicit COtherPage(COptionsSheet* sheet);

  BOOL OnInitDialog() override;
  void LoadOptions() override;
  void SaveOptions();
  int CheckOptions() override;
  int ExchangeTableOptions(CArchive& archive, CTableOptions& options) override;
  // The automatic-template box as a loaded template leaves it.
  void SetAutoLoadTemplate(int value);

  double rotationDegree = 0;
  std::string picturesFolder;
  int linkPathType = 0;
  int hasShiftChar = 0;
  std::string shiftChar;
  double shiftPoints = 0;
  int onlyPrintArea = 0;
  int useRangeName = 0;
  int useGlobalOption = 0;
  int splitRowsToColumns = 0;
  int autoLoadOptTemplate = 0;
  std::string templatePath;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnBrowseFolder();
  void OnAutoLoadTemplate();
  void OnModified();
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox linkPath_;
};
