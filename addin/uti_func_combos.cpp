// The level and line-weight combo boxes of the option pages, kept in the
// add-in's option key.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "addin/uti_func.h"
#include "common/dgn_context_mapping.h"
#include "common/registry.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/combo_box.h"
#include "platform/win/msgbox.h"

namespace {

// The characters a level name may not hold, in the order the message lists them.
constexpr const char* kInvalidLevelCharacters = "<>/\":?*|,=`";
constexpr const char* kInvalidLevelMessage =
    "Invalid characters in layer name.\n\nThe following characters are not valid in layer names:\n";

// -1 for "ByLevel" in any case or a negative number, else atoi of the text.
int WeightOfText(const std::string& text) {
  if (plat::EqualsNoCase(text, kByLevelText)) return kWeightByLevel;
  const int weight = std::atoi(text.c_str());
  return weight < 0 ? kWeightByLevel : weight;
}

}  // namespace

int CUtiFunc::IsValidLevelName(CComboBox& combo, std::string& text) {
  std::string shown;
  combo.GetWindowText(shown);
  if (shown.find_first_of(kInvalidLevelCharacters) != std::string::npos) {
    AfxMessageBox((std::string(kInvalidLevelMessage) + kInvalidLevelCharacters).c_str());
    return 0;
  }
  text = Trim(shown);
  return 1;
}

int CUtiFunc::SaveLevelCombo(CComboBox& combo, const char* section, const char* name) {
  std::string text;
  if (!IsValidLevelName(combo, text)) return 0;
  CRegistry::SetString(section, name, text.c_str());
  return 1;
}

void CUtiFunc::LoadLevelCombo(CComboBox& combo, const char* section, const char* name,
                              const char* defaultName) {
  SetLevelComboText(combo, CRegistry::GetString(section, name, defaultName ? defaultName : ""));
}

void CUtiFunc::SetLevelComboText(CComboBox& combo, const std::string& text) {
  combo.SetWindowText(text.find(kActiveLevelMark) == std::string::npos ? text.c_str() : "");
}

int CUtiFunc::GetComboWeight(CComboBox& combo) {
  std::string text;
  combo.GetWindowText(text);
  return WeightOfText(text);
}

void CUtiFunc::SaveWeightCombo(CComboBox& combo, const char* section, const char* name) {
  CRegistry::SetInt(section, name, GetComboWeight(combo));
}

void CUtiFunc::ShowWeightInCombo(CComboBox& combo, int weight) {
  if (weight == kWeightByLevel) {
    // From the entry after the first, wrapping round: the list starts with it.
    combo.SelectString(0, kByLevelText);
    return;
  }
  combo.SetWindowText(IntToString(weight).c_str());
}

void CUtiFunc::LoadWeightCombo(CComboBox& combo, const char* section, const char* name, int defaultWeight) {
  ShowWeightInCombo(combo, CRegistry::GetInt(section, name, defaultWeight));
}

void CUtiFunc::LoadWeightComboText(CComboBox& combo, const char* section, const char* name,
                                   const char* defaultText) {
  const int defaultWeight = WeightOfText(defaultText ? defaultText : "");
  ShowWeightInCombo(combo, CRegistry::GetInt(section, name, defaultWeight));
}
