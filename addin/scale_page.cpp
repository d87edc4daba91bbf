/*
 * Backs the Scale option page, where cell sizes and font heights each take autofit, a drawing
 * scale or listed sizes. OnInitDialog fills both scale lists from DrawingScaleTable and then calls
 * LoadOptions, which reads the registry into the radio, units and points fields. SaveOptions
 * writes them back only when every number is positive. Picking a listed scale shows 1 unit and its
 * factor in points, and editing either number moves that list to Custom. ExchangeTableOptions
 * moves the same fields to and from a CTableOptions, and the size lists wait in the sheet's held
 * lists.
 */
#include "addin/scale_page.h"

#include "addin/drawing_scales.h"
#include "addin/font_sizes_dialog.h"
#include "addin/option_dialog_templates.h"
#include "addin/option_sections.h"
#include "addin/options_sheet.h"
#include "addin/table_size_dialog.h"
#include "common/registry.h"
#include "common/registry_reals.h"
#include "platform/dialogs/ddx.h"

namespace {

// Numbers below this count as not positive, so 0 and 1e-7 both fail the check.
constexpr double kTolerance = 1e-6;
// Position 0 of each list and row 0 of the table: editing a number selects it, and selecting it
// leaves the numbers as they are.
constexpr int kCustomScale = 0;
// Used whenever a stored or selected index is negative, such as GetCurSel's -1 when nothing is
// selected.
constexpr int kDefaultScaleIndex = 1;
// Radio indices as DDX_Radio counts them from each autofit button: 0 is autofit, 1 is scale and 2
// is listed sizes.
constexpr int kScaleOption = 1;
constexpr int kListedSizes = 2;
constexpr char kNotPositiveUnits[] = "Please enter a positive real in drawing units field.";
constexpr char kNotPositivePoints[] = "Please enter a positive real in Excel points field.";

}  // namespace

// Both edits of a group share one handler, so changing either units or points moves that group's
// list to Custom.
BEGIN_MESSAGE_MAP(CScalePage, COptionPage)
  ON_BN_CLICKED(1029, &CScalePage::OnCellScaleOption)
  ON_BN_CLICKED(1030, &CScalePage::OnCellScaleOption)
  ON_BN_CLICKED(240, &CScalePage::OnCellScaleOption)
  ON_BN_CLICKED(1034, &CScalePage::OnFontScaleOption)
  ON_BN_CLICKED(1035, &CScalePage::OnFontScaleOption)
  ON_BN_CLICKED(241, &CScalePage::OnFontScaleOption)
  ON_CBN_SELCHANGE(IDC_CELL_SCALE_LIST, &CScalePage::OnCellScaleSelChange)
  ON_CBN_SELCHANGE(IDC_FONT_SCALE_LIST, &CScalePage::OnFontScaleSelChange)
  ON_EN_CHANGE(IDC_CELL_UNITS, &CScalePage::OnCellUnitsChange)
  ON_EN_CHANGE(IDC_CELL_POINTS, &CScalePage::OnCellUnitsChange)
  ON_EN_CHANGE(IDC_FONT_UNITS, &CScalePage::OnFontUnitsChange)
  ON_EN_CHANGE(IDC_FONT_POINTS, &CScalePage::OnFontUnitsChange)
  ON_BN_CLICKED(IDC_CELL_SIZES, &CScalePage::OnCellSizeButton)
  ON_BN_CLICKED(IDC_FONT_SIZES, &CScalePage::OnFontSizeButton)
END_MESSAGE_MAP()

CScalePage::CScalePage(COptionsSheet* sheet) : COptionPage(kScalePageTemplate, sheet) {}

void CScalePage::DoDataExchange(CDataExchange* dx) {
  COptionPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_CELL_SCALE_LIST, cellScales_);
  DDX_Control(dx, IDC_FONT_SCALE_LIST, fontScales_);
  DDX_Radio(dx, IDC_CELL_AUTOFIT, cellScaleOpt);
  DDX_Radio(dx, IDC_FONT_AUTOFIT, fontScaleOpt);
  DDX_Text(dx, IDC_CELL_UNITS, cellDrawingUnits);
  DDX_Text(dx, IDC_CELL_POINTS, cellExcelPoints);
  DDX_Text(dx, IDC_FONT_UNITS, fontDrawingUnits);
  DDX_Text(dx, IDC_FONT_POINTS, fontExcelPoints);
}

BOOL CScalePage::OnInitDialog() {
  COptionPage::OnInitDialog();
  // The table ends at its first entry with an empty name.
  for (int i = 0; DrawingScaleTable[i].name[0] != '\0'; ++i) {
    for (CComboBox* list : {&cellScales_, &fontScales_}) {
      const int item = list->AddString(DrawingScaleTable[i].name);
      // Each item keeps its table row as item data, which OnScaleSelChange reads back instead of
      // relying on the list position.
      list->SetItemData(item, static_cast<DWORD_PTR>(i));
    }
  }
  // Must follow the filling, or SetCurSel in LoadOptions would find no items.
  LoadOptions();
  return TRUE;
}

// The numbers are shown before the scales are selected: showing them changes
// the edits' texts, which selects "Custom".
void CScalePage::LoadOptions() {
  const char* section = option_sections::EditOrMain(Mode());
  // Without stored values the cell size follows a scale and the font autofits, each at the default
  // list entry.
  cellScaleOpt = CRegistry::GetInt(section, "CellScaleOpt", 1);
  const int cellIndex = CRegistry::GetInt(section, "CellScaleIndex", kDefaultScaleIndex);
  fontScaleOpt = CRegistry::GetInt(section, "FontScaleOpt", 0);
  const int fontIndex = CRegistry::GetInt(section, "FontScaleIndex", kDefaultScaleIndex);
  cellDrawingUnits = ParseRegistryReal(CRegistry::GetString(section, "CellDrawingUnits", "1"));
  cellExcelPoints = ParseRegistryReal(CRegistry::GetString(section, "CellExcelPoints", "1"));
  fontDrawingUnits = ParseRegistryReal(CRegistry::GetString(section, "FontDrawingUnits", "1"));
  fontExcelPoints = ParseRegistryReal(CRegistry::GetString(section, "FontExcelPoints", "1"));
  UpdateData(FALSE);
  // A negative stored index falls back to the default entry.
  cellScales_.SetCurSel(cellIndex < 0 ? kDefaultScaleIndex : cellIndex);
  fontScales_.SetCurSel(fontIndex < 0 ? kDefaultScaleIndex : fontIndex);
  // These enable the controls for the loaded options. Each starts with UpdateData(TRUE) and ends
  // with SetModified, so loading marks the page modified.
  OnCellScaleOption();
  OnFontScaleOption();
}

bool CScalePage::ScalesArePositive() {
  // Units are checked before points, so with cell units 0.5 and font points 0 only the points
  // message shows.
  if (cellDrawingUnits < kTolerance || fontDrawingUnits < kTolerance) {
    AfxMessageBox(kNotPositiveUnits);
    return false;
  }
  if (cellExcelPoints < kTolerance || fontExcelPoints < kTolerance) {
    AfxMessageBox(kNotPositivePoints);
    return false;
  }
  return true;
}

void CScalePage::SaveOptions() {
  // On a bad number the message has already shown and no value of the page is written.
  if (!ScalesArePositive()) return;
  const char* section = option_sections::EditAutoOrMain(Mode());
  const int cellIndex = cellScales_.GetCurSel();
  const int fontIndex = fontScales_.GetCurSel();
  CRegistry::SetInt(section, "CellScaleOpt", cellScaleOpt);
  CRegistry::SetInt(section, "CellScaleIndex", cellIndex < 0 ? kDefaultScaleIndex : cellIndex);
  CRegistry::SetInt(section, "FontScaleOpt", fontScaleOpt);
  CRegistry::SetInt(section, "FontScaleIndex", fontIndex < 0 ? kDefaultScaleIndex : fontIndex);
  CRegistry::SetString(section, "CellDrawingUnits", FormatRegistryReal(cellDrawingUnits).c_str());
  CRegistry::SetString(section, "CellExcelPoints", FormatRegistryReal(cellExcelPoints).c_str());
  CRegistry::SetString(section, "FontDrawingUnits", FormatRegistryReal(fontDrawingUnits).c_str());
  CRegistry::SetString(section, "FontExcelPoints", FormatRegistryReal(fontExcelPoints).c_str());
}

// UpdateData(TRUE) runs first so the check sees the edits. 1 means valid; 0 means a field failed
// its exchange or a number is not positive.
int CScalePage::CheckOptions() { return UpdateData(TRUE) && ScalesArePositive() ? 1 : 0; }

void CScalePage::OnOK() {
  if (!UpdateData(TRUE)) return;
  SaveOptions();
  WriteActivePageIndex();
}

int CScalePage::ExchangeTableOptions(CArchive& archive, CTableOptions& options) {
  if (archive.IsLoading()) {
    cellScaleOpt = options.CellScaleOpt;
    fontScaleOpt = options.FontScaleOpt;
    cellDrawingUnits = options.CellDrawingUnits;
    cellExcelPoints = options.CellExcelPoints;
    fontDrawingUnits = options.FontDrawingUnits;
    fontExcelPoints = options.FontExcelPoints;
    cellScales_.SetCurSel(options.CellScaleIndex);
    fontScales_.SetCurSel(options.FontScaleIndex);
    UpdateData(FALSE);
    OnCellScaleOption();
    OnFontScaleOption();
    // The lists wait in the sheet until OK; an older template brings them
    // empty, as its object holds them.
    Sheet().HeldLists() = {true, options.ColumnWidths, options.RowHeights, options.FontSizes};
    return 1;
  }
  if (!UpdateData(TRUE)) return 0;
  options.CellScaleOpt = cellScaleOpt;
  options.CellScaleIndex = cellScales_.GetCurSel();
  options.CellDrawingUnits = cellDrawingUnits;
  options.CellExcelPoints = cellExcelPoints;
  options.FontScaleOpt = fontScaleOpt;
  options.FontScaleIndex = fontScales_.GetCurSel();
  options.FontDrawingUnits = fontDrawingUnits;
  options.FontExcelPoints = fontExcelPoints;
  // The lists come from the sheet's held copy while it holds them, otherwise from the registry.
  const SizeListSource lists(Mode(), &Sheet().HeldLists());
  options.ColumnWidths = lists.Read(kColumnWidthsName);
  options.RowHeights = lists.Read(kRowHeightsName);
  options.FontSizes = lists.Read(kFontSizesName);
  return 1;
}

void CScalePage::OnCellScaleOption() {
  if (!UpdateData(TRUE)) return;
  // List, units and points are enabled only for the scale option, and the sizes button only for
  // listed sizes.
  for (int id : {IDC_CELL_SCALE_LIST, IDC_CELL_UNITS, IDC_CELL_POINTS})
    GetDlgItem(id)->EnableWindow(cellScaleOpt == kScaleOption);
  // Cell autofit (0) disables the font autofit button, and OnFontScaleOption does the reverse.
  GetDlgItem(IDC_FONT_AUTOFIT)->EnableWindow(cellScaleOpt != 0);
  GetDlgItem(IDC_CELL_SIZES)->EnableWindow(cellScaleOpt == kListedSizes);
  SetModified();
}

void CScalePage::OnFontScaleOption() {
  if (!UpdateData(TRUE)) return;
  for (int id : {IDC_FONT_SCALE_LIST, IDC_FONT_UNITS, IDC_FONT_POINTS})
    GetDlgItem(id)->EnableWindow(fontScaleOpt == kScaleOption);
  GetDlgItem(IDC_CELL_AUTOFIT)->EnableWindow(fontScaleOpt != 0);
  GetDlgItem(IDC_FONT_SIZES)->EnableWindow(fontScaleOpt == kListedSizes);
  SetModified();
}

void CScalePage::OnScaleSelChange(CComboBox& list, double& units, double& points) {
  const int selected = list.GetCurSel();
  // Custom (0) or no selection (-1) leaves the numbers untouched.
  if (selected <= kCustomScale) return;
  const auto entry = static_cast<int>(list.GetItemData(selected));
  if (entry <= kCustomScale) return;
  // A table factor of 2.5 shows 1 drawing unit and 2.5 points.
  units = 1;
  points = DrawingScaleTable[entry].factor;
  UpdateData(FALSE);
  SetModified();
}

void CScalePage::OnCellScaleSelChange() { OnScaleSelChange(cellScales_, cellDrawingUnits, cellExcelPoints); }
void CScalePage::OnFontScaleSelChange() { OnScaleSelChange(fontScales_, fontDrawingUnits, fontExcelPoints); }

void CScalePage::OnCellUnitsChange() {
  cellScales_.SetCurSel(kCustomScale);
  SetModified();
}

void CScalePage::OnFontUnitsChange() {
  fontScales_.SetCurSel(kCustomScale);
  SetModified();
}

void CScalePage::OnCellSizeButton() {
  // The dialog gets the sheet's held lists, the ones ExchangeTableOptions fills and reads.
  CTableSizeDialog dialog(Mode(), nullptr, &Sheet().HeldLists());
  dialog.DoModal();
}

void CScalePage::OnFontSizeButton() {
  CFontSizesDialog dialog(Mode(), nullptr, &Sheet().HeldLists());
  dialog.DoModal();
}
