/*
 * Builds the progress dialog from an in-memory template registered under kPWProgressTemplate at
 * load time, and keeps at most one instance per process in a ProcessLocal slot. ShowProgressDialog
 * creates the dialog or shows the existing one again. SetProgressText updates its text only while
 * it exists, and CloseProgressDialog destroys the window and frees the object. OnInitDialog starts
 * the marquee and the repaint timer.
 */
#include "pw/progress_dialog.h"

#include <array>
#include <memory>

#include "platform/win/process_local.h"
#include "platform/win/timers.h"

namespace {

DialogTemplate ProgressTemplate() {
  DialogTemplate made{kPWProgressTemplate, "", false};
  made.width = 245;
  made.height = 38;
  made.fontName = "Microsoft Sans Serif";
  made.fontSize = 8;
  // Positions and sizes are in dialog units: the text line sits at 7,7 and is 231 by 8, and the
  // bar starts lower, at y 19.
  made.controls = {
      {IDC_PW_PROGRESS_TEXT, WC_STATIC, kPWProgressWaitingText, SS_LEFT, 7, 7, 231, 8},
      {IDC_PW_PROGRESS_BAR, PROGRESS_CLASS, "", PBS_MARQUEE, 7, 19, 231, 12},
  };
  return made;
}

// Registering during static initialisation makes the template available before any dialog is
// created from it.
const bool kTemplateRegistered = [] {
  plat::RegisterDialogTemplate(ProgressTemplate(), reinterpret_cast<const void*>(&ProgressTemplate));
  return true;
}();

plat::ProcessLocal<std::unique_ptr<CProgressDialog>>& Shown() {
  static plat::ProcessLocal<std::unique_ptr<CProgressDialog>> shown;
  return shown;
}

}  // namespace

CProgressDialog::CProgressDialog(CWnd* parent) : CDialog(kPWProgressTemplate, parent) {}

BOOL CProgressDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_progress.ShowWindow(SW_HIDE);  // the template's bar is not visible
  m_progress.SetMarquee(TRUE, kMarqueeInterval);
  ::SetTimer(m_hWnd, kRepaintTimer, kRepaintInterval, nullptr);
  return TRUE;
}

void CProgressDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_PW_PROGRESS_TEXT, m_text);
  DDX_Control(dx, IDC_PW_PROGRESS_BAR, m_progress);
}

std::span<const MessageMapEntry> CProgressDialog::GetMessageMap() const {
  static const std::array<MessageMapEntry, 1> map = {OnMessage(WM_TIMER, &CProgressDialog::OnTimer)};
  return map;
}

// Repaints the text while Excel keeps the thread busy.
LRESULT CProgressDialog::OnTimer(WPARAM id, LPARAM) {
  if (id == kRepaintTimer) ::UpdateWindow(m_hWnd);
  return 0;
}

void ShowProgressDialog(CWnd* parent) {
  std::unique_ptr<CProgressDialog>& shown = Shown().Get();
  if (shown) {
    shown->ShowWindow(SW_SHOW);
    return;
  }
  auto made = std::make_unique<CProgressDialog>(parent);
  // When Create fails, the new object is discarded and nothing is stored, so later calls still see
  // no window.
  if (!made->Create(kPWProgressTemplate, parent)) return;
  made->ShowWindow(SW_SHOW);
  made->CenterWindow();
  ::UpdateWindow(made->m_hWnd);
  ::SetWindowPos(made->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  shown = std::move(made);
}

void CloseProgressDialog() {
  std::unique_ptr<CProgressDialog>& shown = Shown().Get();
  if (!shown) return;
  // The window is destroyed before the object that wraps it is freed.
  shown->DestroyWindow();
  shown.reset();
}

CProgressDialog* CurrentProgressDialog() { return Shown().Get().get(); }

void SetProgressText(const std::string& text) {
  if (CProgressDialog* shown = CurrentProgressDialog()) shown->m_text.SetWindowText(text.c_str());
}
