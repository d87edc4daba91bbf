#pragma once
// The add-in's binding of the document-management component: its library
// loaded from the installed path when Excel's start-up completes, the check of
// the workbook's document before each ribbon import, and the CAD library's
// requests to open a stored workbook passed to it.
#include <string>

#include "addin/excel_types.h"
#include "platform/core/wintypes.h"

// The answers of the document check: go on with the import, or stop.
inline constexpr int kDocumentCheckGoOn = 6;  // IDYES
inline constexpr int kDocumentCheckStop = 7;  // IDNO

// Loads the component's library named by the machine's GridoraPWPath, keeps
// its handle in `module` (also when InitializePW is missing or fails) and
// starts it with Excel's application: 1 bound, 0 not (with a box, except when
// nothing is installed or the library is loaded already).
int LoadGridoraPW(CApplication& application, HMODULE& module);

// The CAD library's request to open a stored workbook: S_OK when the
// component opened it; S_FALSE otherwise, with its message (untouched without
// the library).
HRESULT OpenThroughComponent(HMODULE module, const std::string& workbook, long fetchFlags, std::string* message);

class CSignalDialog;

// Before a ribbon import: whether it may go on (kDocumentCheckGoOn) or not.
// Asks the component (its add-in object when Excel connected it, else the
// library's exports) for the active workbook's document, saves the workbook,
// lets the user check it in or free it, and tells the CAD library the
// document string ("?" appended once a check-in or free was done).
int CheckProjectWiseDocument(CApplication& application, HMODULE module, CSignalDialog* sender);
