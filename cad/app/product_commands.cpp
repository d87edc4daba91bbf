// The product commands' operations: the help file, the about box, the
// update check and the font map manager (the support mail is support_mail.cpp).
#include "cad/app/acad_func.h"
#include "cad/dialogs/about_dlg.h"
#include "cad/dialogs/font_map_option_dlg.h"
#include "cad/dialogs/live_update_dlg.h"
#include "common/install_path.h"
#include "platform/cad/cad_host.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"

namespace {

constexpr char kHelpFileName[] = "Gridora.chm";

}  // namespace

void CAcadFunc::ShowHelp() {
  std::string path = GetInstallPath();
  if (path.empty()) return;
  if (path.back() != '\\') path += '\\';
  path += kHelpFileName;
  ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CAcadFunc::ShowAbout() {
  CAboutDlg dialog(CWnd::FromHandle(mdlNativeWindow_getMainHandle(0)));
  dialog.DoModal();
}

void RunUpdateCheckDialog() {
  CLiveUpdateDlg dialog(CWnd::FromHandle(mdlNativeWindow_getMainHandle(0)));
  dialog.DoModal();
}

void CAcadFunc::ManageFontMap() {
  CFontMapOptionDlg dialog(CWnd::FromHandle(mdlNativeWindow_getMainHandle(0)));
  dialog.DoModal();
}
