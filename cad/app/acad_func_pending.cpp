// Operations whose commands are not built yet: each says so in the log and
// gives the result its command gives after a failure.
#include "cad/app/acad_func.h"
#include "platform/core/machine.h"

void CAcadFunc::ManageLink() { plat::LogNotImplemented("CAcadFunc::ManageLink"); }
