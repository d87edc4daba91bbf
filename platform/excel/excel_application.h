#pragma once
// The spreadsheet application's automation object, ProgID "Excel.Application",
// served by the platform as a local server. Creating one starts a simulated
// "EXCEL.EXE" process with its hidden main window (class "XLMAIN"), puts the
// application in the running-object table and loads its COM add-ins
// (addin_host.h); the creator gets it through a proxy, as from another
// process. `Quit` shuts the add-ins down and ends that process. An Excel that
// the user never took over (never made visible, not started by the user) also
// ends when the last reference from another process goes, as an
// automation-started Excel does once no client holds it.
//
// Members (DISPIDs in excel_dispid.h): Version, Visible, DisplayAlerts, Hwnd,
// Quit, Interactive, COMAddIns, AddIns, ActiveWindow (a Window with Zoom),
// Dialogs (Dialogs(145).Show through the user driver), and from the workbook
// layer Workbooks, ActiveWorkbook, ActiveSheet, ActiveCell and Selection.
// Evaluate comes with the formulas; until then it answers
// DISP_E_MEMBERNOTFOUND, as every member not modelled does.
#include <functional>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/process_proxy.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/excel/excel_dispid.h"
#include "platform/win/processes.h"

// {00024500-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_ExcelApplication = {0x00024500, 0x0000, 0x0000,
                                                 {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr char kExcelApplicationProgId[] = "Excel.Application";
inline constexpr char kExcelImageName[] = "EXCEL.EXE";
inline constexpr char kExcelMainWindowClass[] = "XLMAIN";

namespace plat {

// The version text the machine's Excel reports ("12.0" after a reset). An
// Excel keeps the version it started with.
PLATFORM_API void SetExcelVersion(const std::string& version);
PLATFORM_API std::string ExcelVersion();

// Excel processes started on this machine that are still running, oldest first.
PLATFORM_API std::vector<ProcessId> RunningExcelProcesses();

// Ends every running Excel without questions, as a logoff does: an Excel left
// running (a question about a never-saved book answered so that it stayed)
// goes with the desktop that ran it.
PLATFORM_API void EndRunningExcels();

// The user starts Excel: visible, the user's (it stays when clients let go),
// its add-ins loaded as at any start. Returns its Application as the calling
// process holds it (one reference, the caller's).
PLATFORM_API IDispatch* LaunchExcel();

// A broken Excel (2013 with an old integration add-in): from now on a put of
// `Visible` is accepted and changes nothing, so it reads false. Cleared by a
// machine reset.
PLATFORM_API void SetExcelVisibleStuck(bool stuck);

// One open workbook with unsaved changes, as Quit asks about it.
struct ExcelChangedBook {
  std::string name;             // as the question names it ("Book1.xlsx")
  std::function<bool()> save;   // Yes: saves it; false when that failed or was cancelled
};

// What the workbook layer lends an Excel: the books Quit asks about, closing
// all books at the end of Quit, the active book's full name (its path, or
// "Book1" for a book never saved; empty: none) and saving the active book
// under the name the user chose in the Save As dialog. Empty functions: no
// workbooks.
struct ExcelBookHooks {
  std::function<std::vector<ExcelChangedBook>()> changedBooks;
  std::function<void()> closeAll;
  std::function<std::string()> activeFullName;
  std::function<bool(const std::string& path)> saveActiveAs;
};

// Replaces the hooks of a running Excel (a test's fake). False when no Excel
// of that process runs.
PLATFORM_API bool SetExcelBookHooks(ProcessId excel, ExcelBookHooks hooks);

}  // namespace plat
