#pragma once
// The Scale page: how Excel's cell sizes and font heights become drawing
// sizes (autofit, a scale, or listed sizes), with the drawing scales and the
// two size dialogs.
#include "addin/option_page.h"

class CScalePage : public COptionPage {
 public:
  enum : int {
    IDC_CELL_AUTOFIT = 1029,
    IDC_CELL_SCALE_LIST = 1031,
    IDC_CELL_UNITS = 1032,
    IDC_CELL_POINTS = 1033,
    IDC_CELL_SIZES = 243,
    IDC_FONT_AUTOFIT = 1034,
    IDC_FONT_SCALE_LIST = 1037,
    IDC_FONT_UNITS = 1038,
    IDC_FONT_POINTS = 1039,
    IDC_FONT_SIZES = 242,
  };

  explicit CScalePage(COptionsSheet* sheet);

  BOOL OnInitDialog() override;
  void LoadOptions() override;
  // Nothing is written when a scale is not positive (after its message).
  void SaveOptions();
  int CheckOptions() override;
  int ExchangeTableOptions(CArchive& archive, CTableOptions& options) override;

  int cellScaleOpt = 1;
  int fontScaleOpt = 0;
  double cellDrawingUnits = 0;
  double cellExcelPoints = 0;
  double fontDrawingUnits = 0;
  double fontExcelPoints = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCellScaleOption();
  void OnFontScaleOption();
  void OnCellScaleSelChange();
  void OnFontScaleSelChange();
  void OnCellUnitsChange();
  void OnFontUnitsChange();
  void OnCellSizeButton();
  void OnFontSizeButton();
  DECLARE_MESSAGE_MAP()

 private:
  // Whether both scales are positive; the message of the first that is not.
  bool ScalesArePositive();
  void OnScaleSelChange(CComboBox& list, double& units, double& points);

  CComboBox cellScales_;
  CComboBox fontScales_;
};
