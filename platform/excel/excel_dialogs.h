#pragma once
// Application.Dialogs: Item(number) (also the default member) gives a Dialog
// whose Show runs Excel's built-in dialog of that number through the user
// driver (UserDriver::RunBuiltinDialog) and returns whether the user
// confirmed it. Only xlDialogSaveWorkbook (145) is modelled: a confirmed one
// saves the active book under the chosen name through the workbook layer's
// hook (without one, Show returns the user's answer). Showing another dialog
// is logged as not implemented and fails with E_NOTIMPL.
#include <memory>

#include "platform/com/dispatch.h"

namespace plat {

struct ExcelSession;

// One reference, the caller's.
IDispatch* NewDialogs(std::shared_ptr<ExcelSession> session);

}  // namespace plat
