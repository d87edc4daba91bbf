#pragma once
// One running Excel: its process and main window, the application's settings,
// its COM add-ins and add-in files, and what the workbook layer lends it.
// Every object of that Excel holds the session; the Application object is one
// view of it among others. Within the platform only.
//
// Life: StartExcelSession makes the process and window; OpenExcelSession
// registers the Application in the running-object table and loads the
// add-ins; QuitExcelSession asks about changed books, then EndExcelSession
// shuts the add-ins down, closes the books, leaves the table and ends the
// process. A machine reset abandons running sessions without telling their
// add-ins.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/excel/addin_host.h"
#include "platform/excel/excel_addin_files.h"
#include "platform/excel/excel_application.h"

namespace plat {

inline constexpr double kDefaultZoom = 100;

struct ExcelBookList;

struct ExcelSession : std::enable_shared_from_this<ExcelSession> {
  ProcessId process = 0;
  HWND mainWindow = nullptr;
  std::string version;  // Version, as started
  bool ending = false;  // shutting down: the add-ins may still call in
  bool ended = false;
  bool visible = false;
  bool userControl = false;  // the user has it: it stays when its clients let go
  bool displayAlerts = true;
  bool interactive = true;
  double zoom = kDefaultZoom;  // of the one window, until windows belong to workbooks
  IDispatch* application = nullptr;  // the Application object (the table's reference; null once gone)
  DWORD rotCookie = 0;
  AddinHost addins;
  std::vector<AddinFile> addinFiles;
  ExcelBookHooks books;
  std::shared_ptr<ExcelBookList> workbookList;  // the workbook layer's open books
  // The Excel objects made by the counting constructor alive now (one
  // thread: a plain count); while there are any, `heldByObjects` keeps the
  // session, so such an object costs no atomic reference (excel_object.h).
  std::size_t liveObjects = 0;
  std::shared_ptr<ExcelSession> heldByObjects;

  bool IsRunning() const { return !ended; }
  // The integer part of Version (12 for "12.0").
  int MajorVersion() const;
};

// A new Excel process with its main window; `byUser` when the user started it.
std::shared_ptr<ExcelSession> StartExcelSession(bool byUser);
// Registers `application` and loads the add-ins (in the Excel's process).
void OpenExcelSession(ExcelSession& session, IDispatch* application);
// Quit: with DisplayAlerts, asks Yes/No/Cancel for each changed book; Cancel
// (or a save that fails) leaves Excel running. Then EndExcelSession.
void QuitExcelSession(ExcelSession& session);
// "Do you want to save the changes you made to '<book>'?" (Yes/No/Cancel) in
// the session's main window: IDYES, IDNO or IDCANCEL.
int AskToSaveChanges(ExcelSession& session, const std::string& bookName);
// Shuts the add-ins down, closes the books, leaves the table, ends the process.
void EndExcelSession(ExcelSession& session);

// An alert of Excel's (caption "Microsoft Excel", OK, warning icon) owned by
// its main window; callers check DisplayAlerts first.
void ShowExcelAlert(const ExcelSession& session, const std::string& text);

std::shared_ptr<ExcelSession> FindExcelSession(ProcessId process);
// The session behind an Application (or a proxy of one); null for anything else.
std::shared_ptr<ExcelSession> SessionOfApplication(IUnknown* application);
bool ExcelVisibleStuck();

// The workbook layer gives each new Excel its hooks (called at every start).
void SetExcelBookLayer(std::function<ExcelBookHooks(ExcelSession&)> make);

}  // namespace plat
