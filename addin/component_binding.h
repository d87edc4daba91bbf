#pragma once
// The add-in's binding of the document-management component. Until that
// component exists a machine never has it, so only the first steps are here:
// no installed path binds nothing, and no registered component class lets
// every import go on.
#include "addin/excel_types.h"
#include "platform/core/wintypes.h"

// The answers of the document check: go on with the import, or stop.
inline constexpr int kDocumentCheckGoOn = 6;  // IDYES
inline constexpr int kDocumentCheckStop = 7;  // IDNO

// Loads the component's library named by the machine's GridoraPWPath and keeps
// its handle in `module`: 1 bound, 0 not.
int LoadGridoraPW(CApplication& application, HMODULE& module);

// Before a ribbon import: whether it may go on (kDocumentCheckGoOn) or not.
int CheckProjectWiseDocument(CApplication& application);
