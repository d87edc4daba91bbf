#pragma once
// The spreadsheet application's automation object, ProgID "Excel.Application",
// served by the platform as a local server. Creating one starts a simulated
// "EXCEL.EXE" process with its hidden main window (class "XLMAIN"); `Quit`
// ends that process. An application that was never made visible also ends
// when its last reference is released, as an automation-started Excel does
// once no client holds it and the user never took control of it.
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/processes.h"

// {00024500-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_ExcelApplication = {0x00024500, 0x0000, 0x0000,
                                                 {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr char kExcelApplicationProgId[] = "Excel.Application";
inline constexpr char kExcelImageName[] = "EXCEL.EXE";
inline constexpr char kExcelMainWindowClass[] = "XLMAIN";

// A call on an application whose process has ended.
inline constexpr HRESULT RPC_E_DISCONNECTED = static_cast<HRESULT>(0x80010108u);

// Dispatch identifiers of the members of Application.
namespace excel_dispid {
inline constexpr DISPID kQuit = 0x012E;
inline constexpr DISPID kDisplayAlerts = 0x0157;
inline constexpr DISPID kVersion = 0x0188;
inline constexpr DISPID kVisible = 0x022E;
inline constexpr DISPID kHwnd = 0x07C5;
}  // namespace excel_dispid

namespace plat {

// The version text the machine's Excel reports ("12.0" after a reset).
PLATFORM_API void SetExcelVersion(const std::string& version);
PLATFORM_API std::string ExcelVersion();

// Excel processes started on this machine that are still running, oldest first.
PLATFORM_API std::vector<ProcessId> RunningExcelProcesses();

}  // namespace plat
