#pragma once
// The document store's client calls, as the component and the CAD library use
// them. Texts are wide (UTF-16). State is per simulated process: the
// initialisation count, the sessions opened by logins in this process, the
// active datasource and the last error. Arrays the calls hand out stay
// counted until aaApi_Free (plat::pw::OutstandingArrays, store_admin.h).
//
// Return conventions: BOOL calls give TRUE on success and FALSE with the last
// error set (pw_errors.h); aaApi_GetDocGuidsFromFileName gives 0 on success
// and the error number otherwise; the dialogs give 1 for OK and 0 otherwise.
#include "platform/com/guid.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/pw/document_select.h"

using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;

struct HDSOURCE__;
using HDSOURCE = HDSOURCE__*;

// An auto-login preference as aaApi_AutoLoginGetPreference gives it: one
// block, freed with aaApi_Free.
struct AALOGIN_PREFERENCE {
  LPWSTR datasource;
  LPWSTR user;
  LPWSTR password;
};

// Counted: each aaApi_Initialize needs its aaApi_Uninitialize; the last one
// closes this process's sessions.
PLATFORM_API BOOL aaApi_Initialize(ULONG reserved);
PLATFORM_API BOOL aaApi_Uninitialize();
PLATFORM_API LONG aaApi_GetLastErrorId();
// Valid until the next failure of this process.
PLATFORM_API LPCWSTR aaApi_GetLastErrorDetail();
// Frees an array or record the calls handed out; null is allowed (TRUE);
// anything else not handed out gives FALSE.
PLATFORM_API BOOL aaApi_Free(void* array);
// The user of the active session; 0 without one.
PLATFORM_API LONG aaApi_GetCurrentUserId();
PLATFORM_API BOOL aaApi_AutoLoginGetPreference(LPCWSTR application, LONG kind, AALOGIN_PREFERENCE** record,
                                               LONG* value);

// The login dialog, answered by the user driver with the given fields
// prefilled. OK with a right password opens a session of this process and
// activates it; `datasource` then holds the datasource logged in to.
PLATFORM_API LONG aaApi_LoginDlg(LONG type, LPWSTR datasource, LONG datasourceLength, LPCWSTR user,
                                 LPCWSTR password, LPCWSTR schema);
// The same with an owner and buffers (each `length` characters) that receive
// the datasource, user and password of the login.
PLATFORM_API LONG aaApi_LoginDlgExt(HWND owner, LONG type, ULONG flags, LPWSTR datasource, LONG length,
                                    LPWSTR user, LPWSTR password, LPCWSTR schema);

// This process's sessions to a datasource (one at most); the array is freed
// with aaApi_Free.
PLATFORM_API BOOL aaApi_GetDatasourceHandlesByName(LPCWSTR name, HDSOURCE** handles, LONG* count);
PLATFORM_API BOOL aaApi_ActivateDatasourceByHandle(HDSOURCE datasource);
PLATFORM_API HDSOURCE aaApi_GetActiveDatasource();
PLATFORM_API BOOL aaApi_GetDatasourceNameByHandle(HDSOURCE datasource, LPWSTR buffer, LONG length);

// Documents of the active datasource. A path that does not fit `length`
// characters with its zero fails (the buffer is left as it was).
PLATFORM_API BOOL aaApi_GUIDCheckOutDocument(const GUID* document, LPCWSTR workingFolder, LPWSTR path,
                                             LONG length);
PLATFORM_API BOOL aaApi_GUIDCopyOutDocument(const GUID* document, LPCWSTR workingFolder, LPWSTR path,
                                            LONG length);
PLATFORM_API BOOL aaApi_GUIDGetDocumentCheckedOutFileName(const GUID* document, LPWSTR path, LONG length);
PLATFORM_API BOOL aaApi_GUIDGetDocumentCopiedOutFileName(const GUID* document, LPWSTR path, LONG length);
PLATFORM_API BOOL aaApi_GUIDCheckInDocument(const GUID* document);
PLATFORM_API BOOL aaApi_GUIDCheckInDocumentLeaveCopy(const GUID* document);
PLATFORM_API BOOL aaApi_GUIDFreeDocument(const GUID* document, LONG userId);
PLATFORM_API BOOL aaApi_GUIDFreeDocumentLeaveCopy(const GUID* document, LONG userId);
// The documents checked or copied out to `file`: 0 with the array (null when
// the count is 0), else the error number.
PLATFORM_API LONG aaApi_GetDocGuidsFromFileName(GUID** guids, LONG* count, LPCWSTR file);

// The document selection dialog over the active datasource's folders,
// answered by the user driver: 1 with the block's result arrays filled, 0
// when cancelled or failed.
PLATFORM_API LONG aaApi_DocumentSelectDlg(HWND owner, AADOCSELECT_PARAM* block);
