#include "addin/option_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "addin/colour_picker.h"
#include "addin/dgn_context.h"
#include "addin/option_dialog_templates.h"
#include "addin/option_keys.h"
#include "addin/options_sheet.h"
#include "common/registry.h"
#include "platform/core/textconv.h"
#include "platform/dialogs/dc.h"

namespace {

constexpr char kActivePageIndex[] = "ActivePageIndex";
constexpr int kWindowEdges = 2;

// The order a sorted combo gives its entries (letter case ignored, equal
// texts in the order added). Appending names in this order fills an emptied
// combo exactly as adding them one by one would, without a search per name.
std::vector<std::string> SortedAsTheComboSorts(std::vector<std::string> names) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) keys.emplace_back(plat::ToLowerAscii(names[i]), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const auto& key : keys) sorted.push_back(std::move(names[key.second]));
  return sorted;
}

}  // namespace

COptionPage::COptionPage(const char* templateName, COptionsSheet* sheet)
    : CPropertyPage(templateName), sheet_(sheet) {
  RegisterOptionDialogTemplates();
}

int COptionPage::Mode() const { return sheet_->mode; }

int COptionPage::CheckOptions() { return UpdateData(TRUE) ? 1 : 0; }

int DroppedWidthFor(CComboBox& combo) {
  // Text is measured on a recording context: the desktop has no screen.
  HDC handle = plat::CreateRecordingDC();
  CDC* dc = CDC::FromHandle(handle);
  dc->SelectObject(combo.GetFont());
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  LONG widest = 0;
  std::string text;
  for (int item = 0; item < combo.GetCount(); ++item) {
    combo.GetLBText(item, text);
    widest = std::max(widest, dc->GetTextExtent(text.c_str()).cx + metrics.tmAveCharWidth);
  }
  plat::ReleaseRecordingDC(handle);
  return widest + GetSystemMetrics(SM_CXVSCROLL) + kWindowEdges * GetSystemMetrics(SM_CXEDGE);
}

void COptionPage::FillLevelCombos(std::initializer_list<CComboBox*> combos) {
  const std::string& levelList = sheet_->LevelList();
  if (levelList.empty()) return;
  const std::vector<std::string> names = SortedAsTheComboSorts(LevelNamesOfList(levelList));
  for (CComboBox* combo : combos) {
    // Emptied first: a page that loads again would list every level twice.
    combo->ResetContent();
    for (const std::string& name : names) combo->InsertString(-1, name.c_str());
  }
  const int width = DroppedWidthFor(**combos.begin());
  for (CComboBox* combo : combos) combo->SetDroppedWidth(static_cast<UINT>(width));
}

void COptionPage::FillColourCombos(std::initializer_list<CColourPickerCB*> pickers) {
  const auto colours = ColoursOfList(sheet_->ColourList());
  for (CColourPickerCB* picker : pickers) picker->FillFromColours(colours.data(), colours.size());
}

void COptionPage::WriteActivePageIndex() {
  CRegistry::SetInt(kMainSection, kActivePageIndex, sheet_->GetActiveIndex());
}
