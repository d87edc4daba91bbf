/*
 * Exposes the component's plain C exports, each running one operation on the process-wide document
 * state and catching every exception. InitializePW has to run first because it stores Excel's
 * application dispatch in that state. Until then the open and GUID exports throw ExcelUnavailable
 * internally, and that becomes a failure result. Failures come back as 0, or as text in a BSTR
 * that the caller receives. OnShutdown offers check-in through a callback that goes back through
 * OperateDocument2, then releases the Excel dispatch.
 */
#include "pw/pw_exports.h"

#include <string>

#include "platform/core/export.h"
#include "platform/core/textconv.h"
#include "platform/pw/client_api.h"
#include "platform/win/msgbox.h"
#include "pw/component_state.h"
#include "pw/document_operations.h"
#include "pw/excel_access.h"
#include "pw/wide_text.h"

namespace {


// Every export reaches the same state through ThisProcess(), so what InitializePW stores is what
// later calls see.
DocumentState& Exports() { return ThisProcess().exports; }

// A non-null dispatch is the only sign that InitializePW took Excel; OnShutdown clears it again.
bool HasExcel() { return Exports().excel.m_lpDispatch != nullptr; }

}  // namespace

GRIDORA_EXPORT int InitializePW(IUnknown* application) {
  try {
    // A null application or a failing TakeExcel answers 0 without starting the client.
    if (!application || FAILED(TakeExcel(Exports(), application))) return 0;
    if (StartClient()) return 1;
    // Excel stays kept even when StartClient fails; the client's last error detail is shown in a
    // box, converted to UTF-8.
    AfxMessageBox(plat::Utf16ToUtf8(aaApi_GetLastErrorDetail()).c_str());
  } catch (...) {
    // Nothing may escape an export.
  }
  return 0;
}

GRIDORA_EXPORT int OpenWorkbookFromPWDatasource2(const WCHAR* workbook, int fetchFlag, BSTR* message) {
  std::string text;
  int opened = 0;
  try {
    if (!HasExcel()) throw ExcelUnavailable();
    opened = OpenWorkbookFromPWDatasource(Exports(), Narrow(workbook), fetchFlag, text);
  } catch (...) {
    text = TextOfCurrentException();
  }
  // The message is filled only on failure and only when there is text, so a success leaves
  // *message untouched.
  if (!opened && message && !text.empty()) *message = plat::AllocBstr(text);
  return opened;
}

GRIDORA_EXPORT int GetActiveWorkbookGuidFromPWServer2(BSTR* workbookGuid) {
  if (!workbookGuid) return 0;
  std::string text;
  long number = 0;
  try {
    if (!HasExcel()) throw ExcelUnavailable();
    number = GetActiveWorkbookGuidFromPWServer(Exports(), text);
  } catch (...) {
    // The leading asterisk marks the text as an error rather than a GUID, and -1 makes the result
    // 0.
    text = "*" + TextOfCurrentException();
    number = -1;
  }
  *workbookGuid = plat::AllocBstr(text);
  // Only a zero number counts as success; any other, including -1 from an exception, answers 0.
  return number == 0 ? 1 : 0;
}

GRIDORA_EXPORT int OperateDocument2(const WCHAR* workbook, int operation) {
  try {
    return OperateDocument(Exports(), Narrow(workbook), operation) == OperateResult::kDone ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

GRIDORA_EXPORT void OnShutdown() {
  try {
    // Each document goes back through the export as UTF-16, so a throwing operation is caught
    // there and does not end the offer.
    OfferCheckInAtShutdown(Exports(), [](const std::string& document, int code) {
      const std::u16string wide = plat::Utf8ToUtf16(document);
      OperateDocument2(wide.c_str(), code);
    });
  } catch (...) {
    // Nothing may escape an export.
  }
  // This runs outside the try, so the dispatch is released even when the offer throws; HasExcel is
  // false afterwards.
  Exports().excel.ReleaseDispatch();
}
