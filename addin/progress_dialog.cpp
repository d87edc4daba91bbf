#include "addin/progress_dialog.h"

namespace {

// The template as the library carries it: 220 x 38 dialog units, a popup
// with a modal frame and no caption bar, hidden when made.
DialogTemplate ProgressTemplate() {
  DialogTemplate made{kProgressDialogTemplate, "", false};
  made.width = 220;
  made.height = 38;
  made.fontName = "Microsoft Sans Serif";
  made.fontSize = 8;
  made.controls = {
      {IDC_IMPORT_PROGRESS, PROGRESS_CLASS, "", PBS_SMOOTH, 7, 17, 206, 14},
      {IDC_IMPORT_STATUS, WC_STATIC, kProgressWaitingText, SS_LEFT, 7, 7, 206, 8},
  };
  return made;
}

const bool kTemplateRegistered = [] {
  plat::RegisterDialogTemplate(ProgressTemplate());
  return true;
}();

}  // namespace

CProgressDialog::CProgressDialog(CWnd* parent) : CDialog(kProgressDialogTemplate, parent) {}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

void CProgressDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_IMPORT_PROGRESS, m_progress);
  DDX_Control(dx, IDC_IMPORT_STATUS, m_text);
}
