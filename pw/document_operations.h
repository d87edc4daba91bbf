#pragma once
// The document operations on a document state: fetch and open a stored
// workbook, the document string of Excel's active workbook, check-in and
// free, and the check-in offer at Excel's shutdown. Excel's failures are
// thrown (the dispatch driver's exceptions, ExcelUnavailable); the callers
// decide how each reaches theirs.
#include <functional>
#include <string>

#include "platform/com/guid.h"
#include "pw/document_state.h"

// 1 when the workbook is open and active in Excel; 0 with `message` set.
int FetchAndOpenWorkbook(DocumentState& state, const std::string& documentString, const GUID& guid, int fetchFlag,
                         std::string& message);

// 0 with the file's document GUID in braces; else the client's error number
// (or kActiveWorkbookFailure when the file is in the store but no document)
// with `message` set.
long GetDocGuidFromFileName(const std::string& file, std::string& guidText, std::string& message);

// Parse, log in and fetch, with the progress window meanwhile: 1 open, 0 not
// with `message` set.
int OpenWorkbookFromPWDatasource(DocumentState& state, const std::string& workbook, int fetchFlags,
                                 std::string& message);

// The active workbook's document string, or "*" and the failure; the result is
// 0 or the failure's number.
long GetActiveWorkbookGuidFromPWServer(DocumentState& state, std::string& documentString);

// What OperateDocument did: refused the string, failed (its box shown), or done.
enum class OperateResult { kRefused, kFailed, kDone };

// Checks the document in or frees it (operation codes in pw_identity.h);
// only done work forgets the remembered document.
OperateResult OperateDocument(DocumentState& state, const std::string& workbook, int operation);

// At Excel's shutdown: offers the check-in of the remembered document and
// carries the answer out through `operate` (document string, code).
void OfferCheckInAtShutdown(DocumentState& state, const std::function<void(const std::string&, int)>& operate);
