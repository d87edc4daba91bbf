/*
 * Option page that binds radio, check and level combo controls to registry values and to a
 * table-options template. The seven import check boxes are kept as flags[] and stored as bits of
 * one ImportObj integer, bit i for kFlagChecks[i]. kFlagFields lines up the same bits with members
 * of CTableOptions. LoadOptions and SaveOptions move values between the registry and the controls.
 * ExchangeTableOptions copies between the controls and a CTableOptions in the direction the
 * archive gives. Any button click in the id range marks the page modified.
 */
#include "addin/object_page.h"

#include "addin/option_dialog_templates.h"
#include "addin/option_sections.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/dialogs/ddx.h"

namespace {

// Default for a missing ImportObj: every low bit is set, so all seven flags load as 1.
constexpr int kAllObjects = 255;
// The range spans the lowest and highest flag check box ids, so the radios 202 and 203 fall inside
// it too.
constexpr int kFirstButton = 201;
constexpr int kLastButton = 1009;
using FlagField = int CTableOptions::*;
// Must follow the bit order of kFlagChecks: bit 0 is border, bit 6 is chart.
constexpr FlagField kFlagFields[CObjectPage::kImportFlagCount] = {
    &CTableOptions::ImportBorder,    &CTableOptions::ImportText,    &CTableOptions::ImportPattern,
    &CTableOptions::ImportShading,   &CTableOptions::ImportAutoShape, &CTableOptions::ImportPicture,
    &CTableOptions::ImportChart,
};

}  // namespace

BEGIN_MESSAGE_MAP(CObjectPage, COptionPage)
  ON_CONTROL_RANGE(BN_CLICKED, kFirstButton, kLastButton, &CObjectPage::OnModified)
END_MESSAGE_MAP()

CObjectPage::CObjectPage(COptionsSheet* sheet) : COptionPage(kObjectPageTemplate, sheet) {}

void CObjectPage::DoDataExchange(CDataExchange* dx) {
  COptionPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_SHAPE_LEVEL, shapeLevel_);
  DDX_Control(dx, IDC_PATTERN_LEVEL, patternLevel_);
  DDX_Radio(dx, IDC_MICROSTATION_FONT, useFontOpt);
  for (int bit = 0; bit < kImportFlagCount; ++bit) DDX_Check(dx, kFlagChecks[bit], flags[bit]);
}

BOOL CObjectPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  LoadOptions();
  return TRUE;
}

void CObjectPage::LoadOptions() {
  FillLevelCombos({&shapeLevel_, &patternLevel_});
  const char* section = option_sections::EditAutoOrMain(Mode());
  useFontOpt = CRegistry::GetInt(section, "UseFontOpt", 1);
  const int importObj = CRegistry::GetInt(section, "ImportObj", kAllObjects);
  // ImportObj 5 (binary 101) loads border and pattern as 1 and every other flag as 0.
  for (int bit = 0; bit < kImportFlagCount; ++bit) flags[bit] = (importObj >> bit) & 1;
  CUtiFunc::LoadLevelCombo(shapeLevel_, section, "AutoShapeLayer", "");
  CUtiFunc::LoadLevelCombo(patternLevel_, section, "PatternLevel", "");
  UpdateData(FALSE);
}

int CObjectPage::SaveOptions() {
  const char* section = option_sections::EditOrMain(Mode());
  CRegistry::SetInt(section, "UseFontOpt", useFontOpt);
  int importObj = 0;
  for (int bit = 0; bit < kImportFlagCount; ++bit)
    if (flags[bit]) importObj |= 1 << bit;
  CRegistry::SetInt(section, "ImportObj", importObj);
  // When the shape level is refused, the pattern level is not saved at all.
  if (!CUtiFunc::SaveLevelCombo(shapeLevel_, section, "AutoShapeLayer")) return 0;
  return CUtiFunc::SaveLevelCombo(patternLevel_, section, "PatternLevel");
}

int CObjectPage::CheckOptions() {
  // name only receives the checked text and is then dropped; both combos are validated into it in
  // turn.
  std::string name;
  return UpdateData(TRUE) && CUtiFunc::IsValidLevelName(shapeLevel_, name) &&
                 CUtiFunc::IsValidLevelName(patternLevel_, name)
             ? 1
             : 0;
}

void CObjectPage::OnOK() {
  // The active page index is written only after a full save.
  if (UpdateData(TRUE) && SaveOptions()) WriteActivePageIndex();
}

// A template's level texts are shown as they are, "*" and all.
int CObjectPage::ExchangeTableOptions(CArchive& archive, CTableOptions& options) {
  if (archive.IsLoading()) {
    useFontOpt = options.UseFontOpt;
    // Any nonzero member loads as 1, so each check box gets 0 or 1.
    for (int bit = 0; bit < kImportFlagCount; ++bit) flags[bit] = options.*kFlagFields[bit] != 0 ? 1 : 0;
    shapeLevel_.SetWindowText(options.AutoShapeLayer.c_str());
    patternLevel_.SetWindowText(options.PatternLevel.c_str());
    UpdateData(FALSE);
    return 1;
  }
  if (!UpdateData(TRUE)) return 0;
  options.UseFontOpt = useFontOpt;
  for (int bit = 0; bit < kImportFlagCount; ++bit) options.*kFlagFields[bit] = flags[bit];
  // IsValidLevelName fills the option fields. Because of the short circuit, the pattern level is
  // left as it was when the shape level is refused.
  return CUtiFunc::IsValidLevelName(shapeLevel_, options.AutoShapeLayer) &&
                 CUtiFunc::IsValidLevelName(patternLevel_, options.PatternLevel)
             ? 1
             : 0;
}

void CObjectPage::OnModified(UINT) { SetModified(); }
