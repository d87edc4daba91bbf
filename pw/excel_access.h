#pragma once
// The few calls the component makes on Excel's object model. Each throws what
// the dispatch driver throws on a failed call, and ExcelUnavailable when the
// state holds no application.
#include <string>

#include "pw/document_state.h"

// Activates the open workbook whose FullName is `path` (case ignored); false
// when none is open.
bool ActivateOpenWorkbook(DocumentState& state, const std::string& path);
// Application.Workbooks.Open(path).
void OpenWorkbook(DocumentState& state, const std::string& path);
// The active workbook's FullName; empty when no workbook is open or none is active.
std::string ActiveWorkbookFullName(DocumentState& state);

// Excel's _Application of `application` (a reference of the state's own),
// or E_NOINTERFACE-like failures as an HRESULT with nothing kept.
HRESULT TakeExcel(DocumentState& state, IUnknown* application);
