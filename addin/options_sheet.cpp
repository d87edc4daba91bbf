#include "addin/options_sheet.h"

namespace {

const bool kTemplateRegistered = [] {
  plat::RegisterDialogTemplate({kOptionsSheetTemplate, "Options", true});
  return true;
}();

}  // namespace

COptionsSheet::COptionsSheet(const char* caption, CWnd* parent)
    : CDialog(kOptionsSheetTemplate, parent), caption_(caption ? caption : "") {}

BOOL COptionsSheet::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(caption_.c_str());
  return TRUE;
}
