#pragma once
// The component's plain exports: twins of IConnect's operations on the
// process-wide document state, the shutdown offer, and the two document
// pickers. No exception leaves them.
#include <cstddef>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/core/wintypes.h"

extern "C" {
// 1 ready (Excel's application kept, client calls started); 0 otherwise, a
// null application starting nothing.
int InitializePW(IUnknown* application);
int OpenWorkbookFromPWDatasource2(const WCHAR* workbook, int fetchFlag, BSTR* message);
int GetActiveWorkbookGuidFromPWServer2(BSTR* workbookGuid);
int OperateDocument2(const WCHAR* workbook, int operation);
void OnShutdown();
// 1 with the chosen document's local file in the buffer (cut to fit), 0 when
// nothing was chosen.
int OpenDocumentFromProjectWiseServer(HWND owner, int mode, WCHAR* buffer, int size);
// 1 with the chosen document's string in the buffer, 0 when nothing was
// chosen or the string does not fit.
int SelectDocumentFromProjectWiseServer(HWND owner, WCHAR* buffer, std::size_t size);
}
