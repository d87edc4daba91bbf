#pragma once
// The library's entry points, which the CAD host's key-ins and menus call by
// name. Each makes the library's module current for the call and catches
// nothing: the operations they start catch their own errors.
#include "platform/core/export.h"

// Installs the crash translator for the calling thread and makes the template
// line element. 0.
GRIDORA_EXPORT int InitApplicationDll();
// Releases the Excel session. 0.
GRIDORA_EXPORT int UnloadApplicationDll();
// The DWORD "AttachAppMenu" of HKLM\Software\Velmora\VelmoraQNV8i\Gridora;
// 0 when it cannot be read.
GRIDORA_EXPORT int IsAttachAppMenu();
// The per-user profile integer "AutoUpdateAll" of section "Gridora" (default 0).
GRIDORA_EXPORT int IsAutoUpdate();
// Start the create and edit commands. 1.
GRIDORA_EXPORT int Gridora_Create();
GRIDORA_EXPORT int Gridora_Edit();
// 1 when the update failed (the default command is then started), 0 when it
// succeeded.
GRIDORA_EXPORT int Gridora_Update();
GRIDORA_EXPORT int Gridora_Update_All();
// The remaining commands. 1.
GRIDORA_EXPORT int Gridora_Update_Selected();
GRIDORA_EXPORT int Gridora_TurnAutoUpdate();
GRIDORA_EXPORT int Gridora_ManageLink();
GRIDORA_EXPORT int Gridora_ManageFontMap();
GRIDORA_EXPORT int Product_About();
GRIDORA_EXPORT int Product_Help();
GRIDORA_EXPORT int Product_CheckUpdate();
GRIDORA_EXPORT int Product_Support();
// The multi-table import: CAcadFunc::ImportMultiTables_Start's result.
GRIDORA_EXPORT int Gridora_ImportMultiTables();
