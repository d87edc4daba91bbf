#include "addin/option_page.h"

#include "addin/colour_picker.h"
#include "addin/dgn_context.h"
#include "addin/option_dialog_templates.h"
#include "addin/option_keys.h"
#include "addin/options_sheet.h"
#include "common/registry.h"
#include "platform/dialogs/dc.h"

namespace {

constexpr char kActivePageIndex[] = "ActivePageIndex";
constexpr int kWindowEdges = 2;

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
  const std::vector<std::string> names = LevelNamesOfList(levelList);
  for (CComboBox* combo : combos) {
    // Emptied first: a page that loads again would list every level twice.
    combo->ResetContent();
    for (const std::string& name : names) combo->AddString(name.c_str());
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
