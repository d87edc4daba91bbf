// Operations whose commands are not built yet: each says so in the log and
// gives the result its command gives after a failure.
#include "cad/app/acad_func.h"
#include "platform/core/machine.h"

int CAcadFunc::UpdateGridora_Start() {
  plat::LogNotImplemented("CAcadFunc::UpdateGridora_Start");
  return 0;
}

int CAcadFunc::UpdateGridora_All() {
  plat::LogNotImplemented("CAcadFunc::UpdateGridora_All");
  return 0;
}

void CAcadFunc::UpdateGridora_Selected(int) { plat::LogNotImplemented("CAcadFunc::UpdateGridora_Selected"); }

void CAcadFunc::TurnAutoUpdate() { plat::LogNotImplemented("CAcadFunc::TurnAutoUpdate"); }

void CAcadFunc::ManageLink() { plat::LogNotImplemented("CAcadFunc::ManageLink"); }

void CAcadFunc::ManageFontMap() { plat::LogNotImplemented("CAcadFunc::ManageFontMap"); }

void CAcadFunc::ShowAbout() { plat::LogNotImplemented("CAcadFunc::ShowAbout"); }

void CAcadFunc::ShowHelp() { plat::LogNotImplemented("CAcadFunc::ShowHelp"); }

void RunUpdateCheckDialog() { plat::LogNotImplemented("CLiveUpdateDlg::DoModal"); }

void SendSupportMail() { plat::LogNotImplemented("Product_Support mail"); }
