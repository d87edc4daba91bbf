#pragma once
// The component's COM identity: type library, class, interface, ProgIDs, the
// member numbers of IConnect, and the operation and fetch codes its callers
// pass.
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"

// {5B8B6E46-DEB0-4AA3-8DA4-2ADDECA900A9}
inline constexpr GUID LIBID_GridoraPWLib = {0x5B8B6E46, 0xDEB0, 0x4AA3,
                                            {0x8D, 0xA4, 0x2A, 0xDD, 0xEC, 0xA9, 0x00, 0xA9}};
// {88CCE1C4-8A32-4DA2-8ED4-743FBB0E9BA5}
inline constexpr CLSID CLSID_Connect = {0x88CCE1C4, 0x8A32, 0x4DA2, {0x8E, 0xD4, 0x74, 0x3F, 0xBB, 0x0E, 0x9B, 0xA5}};
// {4F0485EF-CBC0-4A33-8DE9-253CF76D5F64}
inline constexpr IID IID_IConnect = {0x4F0485EF, 0xCBC0, 0x4A33, {0x8D, 0xE9, 0x25, 0x3C, 0xF7, 0x6D, 0x5F, 0x64}};

inline constexpr char kAppId[] = "{0F67DE75-BC02-4483-A09D-4FC989B0F14D}";
inline constexpr char kConnectProgId[] = "GridoraPW.Connect";
inline constexpr char kConnectVersionedProgId[] = "GridoraPW.Connect.1";
inline constexpr char kConnectDescription[] = "GridoraPW.Connect Class";
inline constexpr char kConnectVersion[] = "1.1";
inline constexpr char kTypeLibName[] = "GridoraPWLib";
inline constexpr char kInterfaceName[] = "IConnect";
// The component's listing for Excel (below both HKLM and HKCU).
inline constexpr char kListingName[] = "GridoraPW";
inline constexpr DWORD kListingLoadBehavior = 3;  // load at Excel's start-up
inline constexpr DWORD kListingCommandLineSafe = 1;

namespace connect_dispid {
inline constexpr DISPID kOpenWorkbookFromPWDatasource = 1;
inline constexpr DISPID kGetActiveWorkbookGuidFromPWServer = 2;
inline constexpr DISPID kOperateDocument = 3;
inline constexpr DISPID kActiveWorkbookPath = 4;
}  // namespace connect_dispid

// How a document is fetched.
inline constexpr int kFetchCheckOut = 0;
inline constexpr int kFetchCopyOut = 2;

// Operations on a fetched document (also the confirmation dialog's results).
inline constexpr int kOperateCheckIn = 1009;
inline constexpr int kOperateCheckInLeaveCopy = 1010;
inline constexpr int kOperateFree = 1012;
inline constexpr int kOperateFreeLeaveCopy = 1013;

// The number of the fixed failures of the active workbook's string.
inline constexpr long kActiveWorkbookFailure = 1627;
