/*
 * Carries out the document operations on a DocumentState by combining the document client calls
 * with the Excel helpers. OpenWorkbookFromPWDatasource parses a document string and logs in behind
 * the progress window. It then calls FetchAndOpenWorkbook, which activates an already open local
 * copy before checking out or copying out a new one. A check-out records the document string and
 * file name in the state; OperateDocument clears them when it checks in or frees that same
 * document, and OfferCheckInAtShutdown reads them. Client failures come back as messages or boxes,
 * while Excel's failures propagate as exceptions.
 */
#include "pw/document_operations.h"

#include <cstdio>

#include "common/pw_confirm_dialog.h"
#include "platform/core/textconv.h"
#include "platform/pw/client_api.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "common/pw_document_string.h"
#include "pw/excel_access.h"
#include "pw/progress_dialog.h"
#include "pw/pw_identity.h"
#include "pw/pw_login.h"

namespace {

constexpr LONG kPathLength = 260;
constexpr LONG kNameLength = 256;

std::string LastClientError() { return plat::Utf16ToUtf8(aaApi_GetLastErrorDetail()); }

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  // For example, "C:\w\a.xlsx" gives "a.xlsx", and a path with no separator comes back whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// This computer's copy of the document, copied or checked out; empty when none.
std::string LocalCopyOf(const GUID& guid) {
  WCHAR path[kPathLength] = {};
  // A copied-out file is preferred over a checked-out one; the buffer is reset between the calls
  // so leftovers from the first cannot pass the second's path[0] test.
  if (aaApi_GUIDGetDocumentCopiedOutFileName(&guid, path, kPathLength) && path[0]) return plat::Utf16ToUtf8(path);
  path[0] = 0;
  if (aaApi_GUIDGetDocumentCheckedOutFileName(&guid, path, kPathLength) && path[0]) return plat::Utf16ToUtf8(path);
  return {};
}

// The fetch itself: the local path, or empty with `message` set.
std::string Fetch(DocumentState& state, const std::string& documentString, const GUID& guid, int fetchFlag,
                  std::string& message) {
  WCHAR path[kPathLength] = {};
  if (fetchFlag == kFetchCheckOut) {
    if (!aaApi_GUIDCheckOutDocument(&guid, nullptr, path, kPathLength)) {
      message = LastClientError();
      return {};
    }
    // Only a check-out is remembered, because only it leaves a document for OfferCheckInAtShutdown
    // to offer.
    state.rememberedDocument = documentString;
    state.rememberedFile = FileNamePart(plat::Utf16ToUtf8(path));
  } else if (fetchFlag == kFetchCopyOut) {
    if (!aaApi_GUIDCopyOutDocument(&guid, nullptr, path, kPathLength)) {
      message = LastClientError();
      return {};
    }
  } else {
    message = "Unknown fetch flag: " + std::to_string(fetchFlag);
    return {};
  }
  return plat::Utf16ToUtf8(path);
}

void ShowBox(const std::string& text) { AfxMessageBox(text.c_str()); }

// The client call of an operation code; false for a code that names none.
bool RunOperation(const GUID& guid, int operation, BOOL& succeeded) {
  switch (operation) {
    case kOperateCheckIn: succeeded = aaApi_GUIDCheckInDocument(&guid); return true;
    case kOperateCheckInLeaveCopy: succeeded = aaApi_GUIDCheckInDocumentLeaveCopy(&guid); return true;
    case kOperateFree: succeeded = aaApi_GUIDFreeDocument(&guid, aaApi_GetCurrentUserId()); return true;
    case kOperateFreeLeaveCopy: succeeded = aaApi_GUIDFreeDocumentLeaveCopy(&guid, aaApi_GetCurrentUserId()); return true;
    default: return false;
  }
}

std::string OperationFailure(int operation, const std::string& documentString) {
  const bool checkIn = operation == kOperateCheckIn || operation == kOperateCheckInLeaveCopy;
  return (checkIn ? "Cannot check in " : "Cannot free ") + documentString + ": " + LastClientError() + ".";
}

}  // namespace

int FetchAndOpenWorkbook(DocumentState& state, const std::string& documentString, const GUID& guid, int fetchFlag,
                         std::string& message) {
  const std::string existing = LocalCopyOf(guid);
  // A local copy that is already open in Excel is only activated, with nothing fetched; a copy on
  // disk that is not open is fetched again.
  if (!existing.empty() && PathFileExists(existing.c_str()) && ActivateOpenWorkbook(state, existing)) return 1;
  const std::string path = Fetch(state, documentString, guid, fetchFlag, message);
  if (path.empty()) return 0;
  // This catches a client call that reports success but leaves no file at the returned path.
  if (!PathFileExists(path.c_str())) {
    message = "Cannot find " + path + ".";
    return 0;
  }
  OpenWorkbook(state, path);
  return 1;
}

long GetDocGuidFromFileName(const std::string& file, std::string& guidText, std::string& message) {
  guidText.clear();
  GUID* guids = nullptr;
  LONG count = 0;
  // A non-zero result is a failure; guids is passed to aaApi_Free on both paths.
  if (aaApi_GetDocGuidsFromFileName(&guids, &count, plat::Utf8ToUtf16(file).c_str()) != 0) {
    aaApi_Free(guids);
    message = LastClientError();
    return aaApi_GetLastErrorId();
  }
  // When a file name maps to several documents, only the first GUID is used.
  if (count > 0 && guids) guidText = BracedGuidText(guids[0]);
  aaApi_Free(guids);
  if (guidText.empty()) {
    // A file of the store that is no document has no string to link to.
    message = "No document GUID for " + file + ".";
    return kActiveWorkbookFailure;
  }
  return 0;
}

int OpenWorkbookFromPWDatasource(DocumentState& state, const std::string& workbook, int fetchFlags,
                                 std::string& message) {
  DocumentString parsed;
  const DocumentParse result = ParseDocumentString(workbook, parsed);
  if (result != DocumentParse::kOk) {
    message = DocumentParseMessage(result, parsed);
    return 0;
  }
  // Every return and rethrow after this point closes the window, so it never outlives the call.
  ShowProgressDialog(nullptr);
  SetProgressText("Attempting login to datasource " + parsed.datasource + " ...");
  try {
    if (!LoginToDatasource(parsed.datasource)) {
      CloseProgressDialog();
      message = "Failed to login the data source: " + parsed.datasource + ".";
      return 0;
    }
    SetProgressText("Opening the document ...");
    const int opened = FetchAndOpenWorkbook(state, parsed.trimmed, parsed.guid, fetchFlags, message);
    CloseProgressDialog();
    return opened;
  } catch (...) {
    CloseProgressDialog();
    // The exception is rethrown for the caller to map, as CConnect does with
    // HresultOfCurrentException.
    throw;
  }
}

long GetActiveWorkbookGuidFromPWServer(DocumentState& state, std::string& documentString) {
  HDSOURCE active = aaApi_GetActiveDatasource();
  if (!active) {
    // Failure texts start with "*" so a caller can tell them apart from a document string.
    documentString = "*No valid datasource.";
    return kActiveWorkbookFailure;
  }
  WCHAR name[kNameLength + 1] = {};
  if (!aaApi_GetDatasourceNameByHandle(active, name, kNameLength)) {
    documentString = "*Cannot get the datasource name.";
    return kActiveWorkbookFailure;
  }
  const std::string fullName = ActiveWorkbookFullName(state);
  if (fullName.empty()) {
    documentString = "*No workbook opened.";
    return kActiveWorkbookFailure;
  }
  std::string guidText, message;
  const long number = GetDocGuidFromFileName(fullName, guidText, message);
  // For example, number 0 gives MakeDocumentString of the datasource name and the braced GUID,
  // while a client error gives "*" plus its message; the number is returned in both cases.
  documentString = number == 0 ? MakeDocumentString(plat::Utf16ToUtf8(name), guidText) : "*" + message;
  return number;
}

OperateResult OperateDocument(DocumentState& state, const std::string& workbook, int operation) {
  DocumentString parsed;
  const DocumentParse result = ParseDocumentString(workbook, parsed);
  if (result != DocumentParse::kOk) {
    ShowBox(DocumentParseMessage(result, parsed));
    return OperateResult::kRefused;
  }
  // A failed login returns kFailed without showing a box here.
  if (!LoginToDatasource(parsed.datasource)) return OperateResult::kFailed;
  BOOL succeeded = FALSE;
  // An unknown operation code gives kFailed with no client call and no box.
  if (!RunOperation(parsed.guid, operation, succeeded)) return OperateResult::kFailed;
  if (!succeeded) {
    ShowBox(OperationFailure(operation, parsed.trimmed));
    return OperateResult::kFailed;
  }
  // Case is ignored, so the same document written with different case still clears the remembered
  // one.
  if (plat::EqualsNoCase(parsed.trimmed, state.rememberedDocument)) state.Forget();
  return OperateResult::kDone;
}

void OfferCheckInAtShutdown(DocumentState& state, const std::function<void(const std::string&, int)>& operate) {
  if (state.rememberedDocument.empty()) return;
  CGridoraPWConfirmDialog dialog;
  dialog.m_strText = "Document: " + state.rememberedFile;
  dialog.DoModal();
  const int answer = dialog.m_nResult;
  // The string is copied because operate may call Forget on this state, which would clear a
  // referenced string during the call.
  const std::string document = state.rememberedDocument;  // the operation may forget it
  // Any other answer runs nothing and leaves the document remembered.
  if (answer == kConfirmCheckIn || answer == kConfirmUpdateServerCopy || answer == kConfirmFree) operate(document, answer);
}
