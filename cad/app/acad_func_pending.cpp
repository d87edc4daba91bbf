// Operations whose commands are not built yet: each says so in the log and
// gives the result its command gives after a failure.
#include "cad/app/acad_func.h"
#include "platform/core/machine.h"

int CAcadFunc::CreateGridora_Start() {
  plat::LogNotImplemented("CAcadFunc::CreateGridora_Start");
  return 0;
}

// Always 1: the command stays, as after a data point with no table yet.
int CAcadFunc::CreateGridora_Accept(const DPoint3d*, int) {
  plat::LogNotImplemented("CAcadFunc::CreateGridora_Accept");
  return 1;
}

void CAcadFunc::EditGridora_Accept(const DPoint3d*, int) {
  plat::LogNotImplemented("CAcadFunc::EditGridora_Accept");
}

void CAcadFunc::ManageLink() { plat::LogNotImplemented("CAcadFunc::ManageLink"); }

void CAcadFunc::ManageFontMap() { plat::LogNotImplemented("CAcadFunc::ManageFontMap"); }

void CAcadFunc::ShowAbout() { plat::LogNotImplemented("CAcadFunc::ShowAbout"); }

void CAcadFunc::ShowHelp() { plat::LogNotImplemented("CAcadFunc::ShowHelp"); }

void RunUpdateCheckDialog() { plat::LogNotImplemented("CLiveUpdateDlg::DoModal"); }

void SendSupportMail() { plat::LogNotImplemented("Product_Support mail"); }
