#pragma once
// Opening a workbook kept in the document store in the session's Excel, and
// the calls on the two add-in objects living in that Excel that reach the
// store: the document-management component's object (IConnect) and, when
// that one is not connected, the spreadsheet add-in's object, which forwards
// to the component's exports. The CAD library never calls the store itself.
//
// The opening is CAcadFunc::OpenWorkbookOnProjectWise (cad/app/acad_func.h);
// the four automation calls are CAcadFunc members too.
#include <string>

#include "platform/com/dispatch.h"

// Fetch flags of the document store.
inline constexpr int kFetchCheckOut = 0;
inline constexpr int kFetchCopyOut = 2;

// The component's add-in in Excel's COMAddIns.
inline constexpr char kComponentProgId[] = "GridoraPW.Connect";
// The component's interface {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}.
inline constexpr IID IID_IConnect = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};

// Member numbers of the calls.
namespace pw_dispid {
inline constexpr DISPID kConnectOpenWorkbook = 1;        // IConnect.OpenWorkbookFromPWDatasource
inline constexpr DISPID kConnectActiveWorkbookPath = 4;  // IConnect.bstrActiveWorkbookPath (get)
inline constexpr DISPID kAddinOpenWorkbook = 7;          // IXZQAddin.OpenWorkbookFromPWDatasource
}  // namespace pw_dispid

// Whether the document-management component's class is registered.
bool ProjectWiseComponentInstalled();
// Whether a stored workbook path names a store document (it holds "*").
bool IsProjectWisePath(const std::string& path);
