/*
 * Builds the dialog's template in memory and registers it once, keyed by the address of
 * ConfirmTemplate, during static initialisation. The dialog moves m_strText into and out of its
 * static text. Each answer button records its operation code in m_nResult and ends the dialog as
 * IDOK.
 */
#include "common/pw_confirm_dialog.h"

#include <array>

namespace {

constexpr char kConfirmCaption[] = "Gridora for ProjectWise";
constexpr int kButtonStyle = 0;

// The template as each library carries it: 420 x 67 dialog units.
DialogTemplate ConfirmTemplate() {
  DialogTemplate made{plat::NumberedTemplateName(IDD_PW_CONFIRM), kConfirmCaption, false};
  made.width = 420;
  made.height = 67;
  made.fontName = "Microsoft Sans Serif";
  made.fontSize = 8;
  // The static text spans the top. Four buttons, each 90 units wide, sit in one row at y 46.
  made.controls = {
      {IDC_PW_CONFIRM_TEXT, "Static", "", 0, 7, 7, 406, 24},
      {IDOK, "Button", "Check In", kButtonStyle, 7, 46, 90, 14},
      {IDC_PW_UPDATE_SERVER_COPY, "Button", "Update Server Copy", kButtonStyle, 111, 46, 90, 14},
      {IDC_PW_FREE, "Button", "Free", kButtonStyle, 215, 46, 90, 14},
      {IDCANCEL, "Button", "Cancel", kButtonStyle, 323, 46, 90, 14},
  };
  return made;
}

// Runs during static initialisation, so the template is registered before any code of the library
// can open the dialog.
const bool kConfirmTemplateRegistered = [] {
  plat::RegisterDialogTemplate(ConfirmTemplate(), reinterpret_cast<const void*>(&ConfirmTemplate));
  return true;
}();

}  // namespace

CGridoraPWConfirmDialog::CGridoraPWConfirmDialog(CWnd* parent) : CDialog(IDD_PW_CONFIRM, parent) {}

void CGridoraPWConfirmDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  CWnd* text = GetDlgItem(IDC_PW_CONFIRM_TEXT);
  if (!text) dx->Fail();
  if (dx->m_bSaveAndValidate) text->GetWindowText(m_strText);
  else text->SetWindowText(m_strText.c_str());
}

std::span<const MessageMapEntry> CGridoraPWConfirmDialog::GetMessageMap() const {
  // A single entry sends every WM_COMMAND to OnButtonCommand, which sorts the buttons itself.
  static const std::array<MessageMapEntry, 1> map = {OnMessage(WM_COMMAND, &CGridoraPWConfirmDialog::OnButtonCommand)};
  return map;
}

// Each of the three answers closes the dialog as OK with its code; Cancel
// leaves the code as it was.
LRESULT CGridoraPWConfirmDialog::OnButtonCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case IDOK: m_nResult = kConfirmCheckIn; break;
    case IDC_PW_UPDATE_SERVER_COPY: m_nResult = kConfirmUpdateServerCopy; break;
    case IDC_PW_FREE: m_nResult = kConfirmFree; break;
    // Cancel leaves m_nResult at kConfirmCancel unless a caller set it otherwise.
    case IDCANCEL: OnCancel(); return 0;
    // Commands from other controls get the default handling.
    default: return Default();
  }
  // All three answers end as IDOK, so callers read m_nResult to tell them apart.
  EndDialog(IDOK);
  return 0;
}
