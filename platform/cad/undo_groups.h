#pragma once
// Undo groups: each input event and each delivered posted message opens one;
// every change logged while it is the newest group belongs to it.
#include "platform/core/export.h"

namespace plat::cad {

// Opens a new group (the host's input and message delivery call this).
PLATFORM_API void OpenUndoGroup();
// Reverts every change of the newest group that holds changes, newest change
// first, and forgets the group. 0 (SUCCESS), or -1 (ERROR) when nothing is left.
PLATFORM_API int UndoLastGroup();

}  // namespace plat::cad
