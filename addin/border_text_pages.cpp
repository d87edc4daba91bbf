/*
 * Defines one property page driven by a layout table, plus two layouts that make it the Border
 * page and the Text page. A layout gives control IDs, profile value names, weight defaults and
 * pointers to CTableOptions members, so the methods loop over its arrays. LoadOptions fills the
 * combos from the profile, SaveOptions writes them back, and ExchangeTableOptions moves the same
 * values between the controls and a CTableOptions. OnOneLevel and OnColourOption set labels and
 * enabled states from the check box and the radio group. The two subclasses only bind button IDs
 * to these handlers.
 */
#include "addin/border_text_pages.h"

#include "addin/option_dialog_templates.h"
#include "addin/option_sections.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/dialogs/ddx.h"

using T = CTableOptions;

// The border layout has three weight combos, with defaults 0, 2 and 4, and three colour pickers.
const LevelColourLayout BorderPageLayout = {
    kBorderPageTemplate,
    {248, 249, 250},
    {261, 265, 266},
    {"BorderLayer", "MediumBorderLevel", "ThickBorderLevel"},
    {&T::BorderLayer, &T::MediumBorderLevel, &T::ThickBorderLevel},
    "All Borders:",
    "Thin Border:",
    251,
    "BorderOnOneLevel",
    &T::BorderOnOneLevel,
    3,
    {252, 253, 254},
    {"BorderThinWeight", "BorderMediumWeight", "BorderThickWeight"},
    {0, 2, 4},
    {&T::BorderThinWeight, &T::BorderMediumWeight, &T::BorderThickWeight},
    {1018, 1019, 239},
    "LineClrOpt",
    &T::LineClrOpt,
    3,
    {260, 255, 246},
    {"ThinColorIndex", "MediumColorIndex", "ThickColorIndex"},
    {&T::ThinColorIndex, &T::MediumColorIndex, &T::ThickColorIndex},
};

// Two weights and two pickers. The third entries (0 or nullptr) lie past weightCount and
// pickerCount, so the loops never read them.
const LevelColourLayout TextPageLayout = {
    kTextPageTemplate,
    {242, 244, 269},
    {264, 267, 270},
    {"TextLayer", "BoldTextLevel", "ItalicTextLevel"},
    {&T::TextLayer, &T::BoldTextLevel, &T::ItalicTextLevel},
    "Text:",
    "Regular:",
    245,
    "TextOnOneLevel",
    &T::TextOnOneLevel,
    2,
    {247, 249, 0},
    {"DefaultTextWeight", "BoldLineWeight", nullptr},
    {kWeightByLevel, kWeightByLevel, 0},
    {&T::DefaultTextWeight, &T::BoldLineWeight, nullptr},
    {258, 262, 263},
    "TextClrOpt",
    &T::TextClrOpt,
    2,
    {256, 257, 0},
    {"RegularColorIndex", "BoldColorIndex", nullptr},
    {&T::RegularColorIndex, &T::BoldColorIndex, nullptr},
};

CLevelColourPage::CLevelColourPage(const LevelColourLayout& layout, COptionsSheet* sheet)
    : COptionPage(layout.templateName, sheet), layout_(layout) {}

void CLevelColourPage::DoDataExchange(CDataExchange* dx) {
  COptionPage::DoDataExchange(dx);
  // All three level combos are bound, but weights and pickers only up to the layout's counts, so
  // unused members stay unattached.
  for (std::size_t i = 0; i < LevelColourLayout::kLevels; ++i) DDX_Control(dx, layout_.levelCombos[i], levels_[i]);
  for (std::size_t i = 0; i < layout_.weightCount; ++i) DDX_Control(dx, layout_.weightCombos[i], weights_[i]);
  for (std::size_t i = 0; i < layout_.pickerCount; ++i) DDX_Control(dx, layout_.pickers[i], pickers_[i]);
  DDX_Check(dx, layout_.oneLevelCheck, oneLevel);
  // DDX_Radio takes the group's first button, and colourMode becomes the index of the checked
  // button.
  DDX_Radio(dx, layout_.colourRadios[0], colourMode);
}

BOOL CLevelColourPage::OnInitDialog() {
  COptionPage::OnInitDialog();
  // Each weight combo gets the kByLevelText entry before the stored weights are loaded.
  for (std::size_t i = 0; i < layout_.weightCount; ++i) weights_[i].AddString(kByLevelText);
  LoadOptions();
  return TRUE;
}

void CLevelColourPage::FillLevelCombos() { COptionPage::FillLevelCombos({&levels_[0], &levels_[1], &levels_[2]}); }

void CLevelColourPage::FillColourCombos() {
  // A three-picker layout fills three pickers; any other count fills two.
  if (layout_.pickerCount == LevelColourLayout::kMaxPickers)
    COptionPage::FillColourCombos({&pickers_[0], &pickers_[1], &pickers_[2]});
  else
    COptionPage::FillColourCombos({&pickers_[0], &pickers_[1]});
}

void CLevelColourPage::ShowFields() {
  // Values are pushed into the controls first; the two handlers then read them back with
  // UpdateData(TRUE).
  UpdateData(FALSE);
  OnOneLevel();
  OnColourOption();
}

void CLevelColourPage::LoadOptions() {
  FillLevelCombos();
  FillColourCombos();
  // Loading reads from the EditAutoOrMain section for the mode, while SaveOptions writes to the
  // EditOrMain section.
  const char* section = option_sections::EditAutoOrMain(Mode());
  for (std::size_t i = 0; i < layout_.weightCount; ++i)
    CUtiFunc::LoadWeightCombo(weights_[i], section, layout_.weightNames[i], layout_.weightDefaults[i]);
  for (std::size_t i = 0; i < LevelColourLayout::kLevels; ++i)
    CUtiFunc::LoadLevelCombo(levels_[i], section, layout_.levelNames[i], "");
  // The member's current value is the default, so a missing value keeps the 1 the page was made
  // with.
  oneLevel = CRegistry::GetInt(section, layout_.oneLevelName, oneLevel);
  colourMode = CRegistry::GetInt(section, layout_.colourModeName, colourMode);
  for (std::size_t i = 0; i < layout_.pickerCount; ++i)
    pickers_[i].SetCurSel(std::max(0, CRegistry::GetInt(section, layout_.pickerNames[i], 0)));
  ShowFields();
}

int CLevelColourPage::SaveOptions() {
  const char* section = option_sections::EditOrMain(Mode());
  // Levels come first, so a refused name returns before the check box, weights, colour mode or
  // pickers are saved.
  for (std::size_t i = 0; i < LevelColourLayout::kLevels; ++i)
    if (!CUtiFunc::SaveLevelCombo(levels_[i], section, layout_.levelNames[i])) return 0;
  CRegistry::SetInt(section, layout_.oneLevelName, oneLevel);
  for (std::size_t i = 0; i < layout_.weightCount; ++i)
    CUtiFunc::SaveWeightCombo(weights_[i], section, layout_.weightNames[i]);
  CRegistry::SetInt(section, layout_.colourModeName, colourMode);
  for (std::size_t i = 0; i < layout_.pickerCount; ++i)
    CRegistry::SetInt(section, layout_.pickerNames[i], pickers_[i].GetCurSel());
  return 1;
}

int CLevelColourPage::CheckOptions() {
  // UpdateData(TRUE) runs the exchange. Then the levels are checked in order, and the first
  // invalid one returns 0; name is discarded.
  if (!UpdateData(TRUE)) return 0;
  std::string name;
  for (CComboBox& level : levels_)
    if (!CUtiFunc::IsValidLevelName(level, name)) return 0;
  return 1;
}

void CLevelColourPage::OnOK() {
  if (UpdateData(TRUE)) SaveOptions();
}

int CLevelColourPage::ExchangeTableOptions(CArchive& archive, CTableOptions& options) {
  // Loading copies the options into the controls and then applies the one-level and colour states.
  // Saving reads back through the layout's member pointers; for the border page, weightFields[1]
  // is &CTableOptions::BorderMediumWeight.
  if (archive.IsLoading()) {
    for (std::size_t i = 0; i < layout_.weightCount; ++i)
      CUtiFunc::ShowWeightInCombo(weights_[i], options.*layout_.weightFields[i]);
    for (std::size_t i = 0; i < LevelColourLayout::kLevels; ++i)
      CUtiFunc::SetLevelComboText(levels_[i], options.*layout_.levelFields[i]);
    oneLevel = options.*layout_.oneLevelField;
    colourMode = options.*layout_.colourModeField;
    for (std::size_t i = 0; i < layout_.pickerCount; ++i) pickers_[i].SetCurSel(options.*layout_.pickerFields[i]);
    ShowFields();
    return 1;
  }
  if (!UpdateData(TRUE)) return 0;
  for (std::size_t i = 0; i < LevelColourLayout::kLevels; ++i)
    if (!CUtiFunc::IsValidLevelName(levels_[i], options.*layout_.levelFields[i])) return 0;
  options.*layout_.oneLevelField = oneLevel;
  for (std::size_t i = 0; i < layout_.weightCount; ++i)
    options.*layout_.weightFields[i] = CUtiFunc::GetComboWeight(weights_[i]);
  options.*layout_.colourModeField = colourMode;
  for (std::size_t i = 0; i < layout_.pickerCount; ++i) options.*layout_.pickerFields[i] = pickers_[i].GetCurSel();
  return 1;
}

void CLevelColourPage::OnOneLevel() {
  if (!UpdateData(TRUE)) return;
  // For the border page, the first label reads "All Borders:" on one level and "Thin Border:"
  // otherwise.
  SetDlgItemText(layout_.levelLabels[0], oneLevel ? layout_.oneLevelText : layout_.firstLevelText);
  for (std::size_t i = 1; i < LevelColourLayout::kLevels; ++i) {
    // On one level, the second and third combos are emptied and disabled along with their labels.
    if (oneLevel) levels_[i].SetWindowText("");
    levels_[i].EnableWindow(!oneLevel);
    GetDlgItem(layout_.levelLabels[i])->EnableWindow(!oneLevel);
  }
  SetModified();
}

void CLevelColourPage::OnColourOption() {
  if (!UpdateData(TRUE)) return;
  // Pickers are enabled only in colour mode 2, the third radio button.
  for (std::size_t i = 0; i < layout_.pickerCount; ++i) pickers_[i].EnableWindow(colourMode == kColourByPicker);
  SetModified();
}

// 251 is BorderPageLayout.oneLevelCheck, and 1018, 1019 and 239 are its colourRadios.
BEGIN_MESSAGE_MAP(CBorderOptPage, CLevelColourPage)
  ON_BN_CLICKED(251, &CBorderOptPage::OnOneLevel)
  ON_BN_CLICKED(1018, &CBorderOptPage::OnColourOption)
  ON_BN_CLICKED(1019, &CBorderOptPage::OnColourOption)
  ON_BN_CLICKED(239, &CBorderOptPage::OnColourOption)
END_MESSAGE_MAP()

CBorderOptPage::CBorderOptPage(COptionsSheet* sheet) : CLevelColourPage(BorderPageLayout, sheet) {}

// 245 is TextPageLayout.oneLevelCheck, and 258, 262 and 263 are its colourRadios.
BEGIN_MESSAGE_MAP(CTextOptPage, CLevelColourPage)
  ON_BN_CLICKED(245, &CTextOptPage::OnOneLevel)
  ON_BN_CLICKED(258, &CTextOptPage::OnColourOption)
  ON_BN_CLICKED(262, &CTextOptPage::OnColourOption)
  ON_BN_CLICKED(263, &CTextOptPage::OnColourOption)
END_MESSAGE_MAP()

CTextOptPage::CTextOptPage(COptionsSheet* sheet) : CLevelColourPage(TextPageLayout, sheet) {}
