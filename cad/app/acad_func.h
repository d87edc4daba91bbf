#pragma once
// The table commands' operations that the entry points start. Each catches its
// own errors (crash_handler.h); the entry points catch nothing.
#include <string>

#include "platform/cad/mdl_types.h"
#include "platform/com/dispatch_driver.h"

struct xlslinkinfo;

class CAcadFunc {
 public:
  // The create command: its start (1, or 0 when it could not start; the
  // caller then starts the default command) and each data point (always 1).
  static int CreateGridora_Start();
  static int CreateGridora_Accept(const DPoint3d* point, int view);
  // Opens the create command's Excel session (create_command.cpp).
  static void CreateGridora_CallBack();
  // The create command's dynamics: the waiting table at the cursor.
  static void CreateGridora_Dynamic(const DPoint3d* point, int view, int drawMode);
  // The edit command's accept of a located table (edit_command.cpp).
  static void EditGridora_Accept(const DPoint3d* point, int view);
  static void EditGridora_CallBack();

  // The update commands: 1, or 0 when they failed (the caller then starts the
  // default command).
  static int UpdateGridora_Start();
  static int UpdateGridora_All();
  // The selected tables when a selection is active, else a locate command.
  static void UpdateGridora_CallBack();
  // Selects every element and updates the linked tables among them.
  static void UpdateGridora_All_CallBack();
  // The locate command's data point: updates the located table (never skipped
  // as unchanged). 1, or 0 after an exception.
  static int UpdateGridora_Accept(const DPoint3d* point, int view);
  // Updates the selected tables; non-zero skips those whose workbook is unchanged.
  static void UpdateGridora_Selected(int skipUnchanged);
  // Replaces the linked table at the file position of the active model by a
  // new cell made from its workbook; non-zero when the new cell was written
  // (the caller then deletes the old one).
  static int OperateGridora(COleDispatchDriver excel, UInt32 filePos, int skipUnchanged);
  // The multi-table import's form: receives the link's range into the
  // receiver's current table (set by the caller). 1 or 0.
  static int OperateGridora(COleDispatchDriver excel, xlslinkinfo& link, int openWorkbook, int closeWorkbook);
  // The multi-table import: its start runs the command under the library's
  // module state (1, or 0 after an exception); the command asks for the
  // items, imports each through the add-in and leaves the received tables to
  // the create command's data points (multi_import_command.cpp).
  static int ImportMultiTables_Start();
  static void ImportMultiTables_CallBack();
  // The add-in's ImportWorksheet (1: the selected range, 0: the whole sheet);
  // an automation failure comes back as a _com_error.
  static void InvokeAddinImportWorksheet(COleDispatchDriver& addin, int selectedRangeOnly);

  // Opens a document-store workbook (datasource "*" {GUID}) in `excel` with
  // the store's fetch flags (projectwise_workbook.h): 1 when it is open and
  // active there, else 0 after a message. Only an exception while reading
  // Excel's COMAddIns reaches the caller.
  static int OpenWorkbookOnProjectWise(COleDispatchDriver& excel, const std::string& path, int fetchFlags);
  // The add-in's OpenWorkbookFromPWDatasource: its HRESULT (S_OK opened,
  // S_FALSE not), the error text into `errorText` (the caller frees it).
  static HRESULT InvokeAddinOpenWorkbookFromPWDatasource(COleDispatchDriver& addin, const std::string& path,
                                                         int fetchFlags, BSTR* errorText);
  // The component's OpenWorkbookFromPWDatasource: non-zero when opened.
  static LONG InvokePWOpenWorkbookFromPWDatasource(COleDispatchDriver& connect, const std::string& path,
                                                   int fetchFlags, BSTR* errorText);
  // The component's bstrActiveWorkbookPath.
  static std::string InvokePWGetActiveWorkbookPath(COleDispatchDriver& connect);
  // Turns automatic updating on or off.
  static void TurnAutoUpdate();

  // The link manager: the selected tables' links when a selection is
  // active, else a locate command whose data point takes the located table's
  // link; then the link manager's dialog.
  static void ManageLink();
  static void ManageLink_CallBack();
  static int ManageLink_Accept(const DPoint3d* point, int view);
  static void ManageLink_Selected();
  // Replaces a folder in the links of every table of the active model: the
  // text is "OLD|NEW" (each side may be quoted). Reports each table in the
  // message field.
  static void ReplaceAllLink(const char* text);
  // The font map manager.
  static void ManageFontMap();

  // The about box and the help file.
  static void ShowAbout();
  static void ShowHelp();
};

// The update check dialog, run modally over the host's main window.
void RunUpdateCheckDialog();
// Collects the Excel, host and Windows versions and opens the support mail
// with the shell.
void SendSupportMail();
