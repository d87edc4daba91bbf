#pragma once
// Application.Dialogs: Item(number) (also the default member) gives a Dialog
// whose Show runs Excel's built-in dialog of that number and returns whether
// the user confirmed it. Only xlDialogSaveWorkbook (145) is modelled: Excel's
// Save As, a save file dialog the user driver answers as any other
// (AnswerFileDialog), offering the active book's name in its folder and
// asking before it replaces a file; a confirmed one saves the active book
// under the chosen name through the workbook layer's hook (without one, Show
// returns the user's answer). Showing another dialog is logged as not
// implemented and fails with E_NOTIMPL.
#include <memory>

#include "platform/com/dispatch.h"

namespace plat {

struct ExcelSession;

// One reference, the caller's.
IDispatch* NewDialogs(std::shared_ptr<ExcelSession> session);

}  // namespace plat
