#pragma once
// The CAD host's callbacks of the table commands. Each runs with the library's
// module state current, except OnLocateNoElement.
#include "platform/cad/locate.h"
#include "platform/cad/mdl_types.h"

// Data point of the create command: CAcadFunc::CreateGridora_Accept's result.
int OnCreateDataPoint(const DPoint3d* point, int view);
// Starts the create command's work; when that fails the default command
// starts. 1, or 0 after a failed start.
int StartCreateCommand();
// Accept of the edit command's located table. 1.
int OnEditDataPoint(const DPoint3d* point, int view);
// The locate found nothing: "No Gridoras Found." in the message field.
void OnLocateNoElement();
// Clean-up of the table commands: frees the selection set and releases the
// Excel session. 1.
int OnCommandCleanup();
// Reset of the table commands: the default command starts. 1.
int OnCommandReset();
// Locate filter of the table commands: accepts (1) a linked table at the
// candidate's file position of the active model, and nothing while an Excel
// session is open. Rejects silently.
int LinkedTableLocateFilter(UInt32 filePos, DgnModelRefStruct* model);

// The table commands' locate, after the modify command has started: clean-up,
// auto-locate, the linked-table filter, reset and nothing-found, then the
// locate itself.
void ArmLinkedTableLocate();
