#pragma once
// The add-in's COM identity: its type library, class, interface, ProgIDs and
// the member numbers of IXZQAddin, which the CAD library calls by number.
#include "platform/com/guid.h"
#include "platform/com/dispatch.h"

// {9140918F-9725-498C-8342-E9906217A28D}
inline constexpr GUID LIBID_XGRIDORALib = {0x9140918F, 0x9725, 0x498C,
                                           {0x83, 0x42, 0xE9, 0x90, 0x62, 0x17, 0xA2, 0x8D}};
// {E6857144-E272-44DC-A20B-6CEAA62B903E}
inline constexpr CLSID CLSID_XZQAddin = {0xE6857144, 0xE272, 0x44DC,
                                         {0xA2, 0x0B, 0x6C, 0xEA, 0xA6, 0x2B, 0x90, 0x3E}};
// {5F27368B-BE94-414C-88B2-A95D89EADB22}
inline constexpr IID IID_IXZQAddin = {0x5F27368B, 0xBE94, 0x414C, {0x88, 0xB2, 0xA9, 0x5D, 0x89, 0xEA, 0xDB, 0x22}};

inline constexpr char kTypeLibHelpString[] = "qnGridoraV8i 2.0 Type Library";
inline constexpr char kTypeLibVersion[] = "1.0";
inline constexpr char kTypeLibLocale[] = "409";
inline constexpr char kInterfaceName[] = "IXZQAddin";
inline constexpr char kClassDescription[] = "qnGridoraV8i Class";
inline constexpr char kAddinProgId[] = "Gridora.qnGridoraV8i";
inline constexpr char kAddinVersionedProgId[] = "Gridora.qnGridoraV8i.1";

// The add-in's listing for Excel, below HKEY_CURRENT_USER.
inline constexpr char kAddinFriendlyName[] = "qnGridoraV8i";
inline constexpr char kAddinDescription[] = "qnGridoraV8i for Power Products V8i";
inline constexpr DWORD kAddinLoadBehavior = 0;  // the CAD library enables it when it starts Excel
inline constexpr DWORD kAddinCommandLineSafe = 1;

namespace xzq_dispid {
inline constexpr DISPID kGetAutoCADImage = 1;
inline constexpr DISPID kOnRibbonFinish = 2;
inline constexpr DISPID kOnRibbonRangeImport = 3;
inline constexpr DISPID kOnRibbonOptions = 4;
inline constexpr DISPID kOnRibbonHelp = 5;
inline constexpr DISPID kImportWorksheet = 6;
inline constexpr DISPID kOpenWorkbookFromPWDatasource = 7;
}  // namespace xzq_dispid
