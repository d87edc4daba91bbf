#pragma once
// Opening a workbook kept in the document store in the session's Excel.
#include <string>

#include "platform/com/dispatch_driver.h"

// Fetch flags of the document store.
inline constexpr int kFetchCheckOut = 0;
inline constexpr int kFetchCopyOut = 2;

// 1 when the workbook is open and active in `excel`, else 0 after a message.
// Checks that the document-management component is installed and that the
// path is a document-store path ("*" in it); the opening itself waits for
// that component, so for now it is logged and refused.
int OpenWorkbookOnProjectWise(COleDispatchDriver& excel, const std::string& path, int fetchFlags);
// Whether the document-management component's class is registered.
bool ProjectWiseComponentInstalled();
