// The product commands' operations: the help file, the about box and the
// update check (the support mail is support_mail.cpp).
#include "cad/app/acad_func.h"
#include "common/install_path.h"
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
