// The receiver window's own Excel: starting it, showing it for a create or
// edit command with the workbook to work on, and reinstalling Excel's add-ins.
#include <cstdio>
#include <string>

#include "cad/app/acad_func.h"
#include "cad/app/product_settings.h"
#include "cad/excel/excel_environment.h"
#include "cad/excel/excel_session_open.h"
#include "cad/excel/excel_wrappers.h"
#include "cad/excel/projectwise_workbook.h"
#include "cad/excel/table_receiver.h"
#include "cad/model/util/product_texts.h"
#include "cad/output/zq_uti_mstation.h"
#include "platform/cad/completion_bar.h"
#include "platform/cad/message_box.h"
#include "platform/cad/output.h"
#include "platform/excel/excel_application.h"
#include "platform/win/msgbox.h"
#include "platform/win/os_version.h"
#include "platform/win/windows.h"

namespace {

namespace id = excel_dispid;

// The start's prompt and the completion bar's text; the bar moves to 60 before StartExcel and to
// 90 after it succeeds.
constexpr char kStarting[] = "Starting Excel...";
constexpr int kStartingPercent = 60;
constexpr int kStartedPercent = 90;
constexpr char kWaiting[] = "Waiting for editing table";
using gridora::kProductTitle;
constexpr char kStartFailedFormat[] =
    "Gridora failed to start Excel: %X.\n\nPlease reinstall your Office and try Gridora again.";
constexpr char kInvisibleExcel[] =
    "Can't start Excel normally. \n\nIf you have installed the Office Integration of ProjectWise Explorer, "
    "please uninstall the old version of ProjectWise Office Integration and download the latest version "
    "(08.11.11.863 or higher) of ProjectWise Integration Module for Office from Bentley and install it. The old "
    "version of ProjectWise Integration Module for Office doesn't work with Office 2013 or higher. \n\n";
constexpr char kInvisibleExcelMail[] =
    "Or you can launch Excel manually and send a screenshot of the active add-ins of your Excel to ";
constexpr char kInvisibleExcelEnd[] = ". The screenshot will help troubleshooting.";
// Compared with the Excel major version that StartExcel reads, and with the Windows major version
// from WindowsMajorVersion.
constexpr std::int32_t kExcel2007 = 12;
constexpr std::int32_t kExcel2013 = 15;
constexpr DWORD kWindowsVista = 6;
// Workbooks.Open's arguments after Filename, all omitted here.
constexpr int kReceiverOmittedArguments = 12;

// The completion bar of the start, closed on every way out.
class StartBar {
 public:
  // The bar opens at construction, so it shows from the moment OpenExcelForSession creates it.
  // Copying is deleted so that only one object closes a given bar.
  StartBar() : bar_(mdlDialog_openCompletionBar(kStarting)) {}
  ~StartBar() { Close(); }
  StartBar(const StartBar&) = delete;
  StartBar& operator=(const StartBar&) = delete;
  // Only the percentage changes; the text stays kStarting.
  void Update(int percent) { mdlDialog_updateCompletionBar(bar_, kStarting, percent); }
  void Close() {
    mdlDialog_closeCompletionBar(bar_);
    bar_ = nullptr;
  }

 private:
  MSDialogP bar_;
};

void ReportStartFailure(SCODE sc) {
  // The format's size plus 16 bytes leaves room for %X, which grows by at most 6 characters for a
  // 32-bit code (8 hex digits in place of the 2-character specifier).
  char text[sizeof kStartFailedFormat + 16];
  std::snprintf(text, sizeof text, kStartFailedFormat, static_cast<unsigned>(sc));
  mdlDialog_openAdvisoryBox(DIALOGID_MsgBoxGeneric, kProductTitle, text, MSGBOX_ICON_CRITICAL);
}

void ReportInvisibleExcel(HWND owner) {
  const std::string text = std::string(kInvisibleExcel) + kInvisibleExcelMail +
                           ProductSetting(kSupportAddressCfgVar, kDefaultSupportAddress) + kInvisibleExcelEnd;
  MessageBox(owner, text.c_str(), kProductTitle, MB_ICONINFORMATION);
}

DWORD WindowsMajorVersion() {
  OSVERSIONINFO info{};
  info.dwOSVersionInfoSize = sizeof info;
  // The result is 0 when GetVersionEx fails, which makes the caller's Vista test fail and skips
  // BringToFront.
  return GetVersionEx(&info) ? info.dwMajorVersion : 0;
}

// Runs a step whose automation errors are shown and whose other errors are
// ignored.
template <class Step>
void ShowingComErrors(Step&& step) {
  // A _com_error is shown in a message box and a std::exception is swallowed; any other exception
  // type still reaches the caller.
  try {
    xl::AsComCall(step);
  } catch (const _com_error& error) {
    AfxMessageBox(error.ErrorMessage());
  } catch (const std::exception&) {
  }
}

void BringToFront(COleDispatchDriver& excel) {
  ShowingComErrors([&] {
    const LONG window = xl::GetLong(excel, id::kHwnd);
    // A window handle of 0 or less is skipped. A positive one is widened through intptr_t before
    // it becomes an HWND.
    if (window > 0) SetForegroundWindow(reinterpret_cast<HWND>(static_cast<std::intptr_t>(window)));
  });
}

// The link's sheet activated and its range selected.
void ShowLinkedRange(COleDispatchDriver& excel, COleDispatchDriver& book, const xlslinkinfo& link) {
  ShowingComErrors([&] {
    // The sheet is found by name through the Sheets collection's default member and activated.
    // Because Range is then taken from the active sheet, the address is resolved on the link's
    // sheet. An empty range leaves only the sheet activated.
    COleDispatchDriver sheets = xl::GetObject(book, id::kSheets);
    const xl::TextArg sheetName(link.sheet);
    COleDispatchDriver sheet = xl::CallObject(sheets, id::kDefault, {sheetName});
    xl::CallMethod(sheet, id::kActivate);
    if (link.range.empty()) return;
    COleDispatchDriver active = xl::GetObject(excel, id::kActiveSheet);
    const xl::TextArg address(link.range);
    COleDispatchDriver cells = xl::GetObject(active, id::kRange, {address});
    xl::CallMethod(cells, id::kSelect);
  });
}

// The link's workbook; no dispatch when the document store refused it.
COleDispatchDriver OpenLinkedBook(COleDispatchDriver& excel, const std::string& stored) {
  if (IsProjectWisePath(stored)) {
    // For a document-store path the workbook is opened by the check-out fetch and taken as Excel's
    // active workbook. A refusal returns an empty dispatch.
    if (!CAcadFunc::OpenWorkbookOnProjectWise(excel, stored, kFetchCheckOut)) return {};
    return xl::GetObject(excel, id::kActiveWorkbook);
  }
  // A local path is resolved first, then passed as Filename to Workbooks.Open with 12 omitted
  // arguments, 13 in all. If Open hands back no dispatch, the driver wraps null.
  const xl::TextArg path(CZQUtiMStation::ResolveWorkbookPath(stored));
  std::vector<VARIANT> args = {path};
  args.insert(args.end(), kReceiverOmittedArguments, vtMissing);
  COleDispatchDriver books = xl::GetObject(excel, id::kWorkbooks);
  IDispatch* opened = nullptr;
  books.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, std::span<const VARIANT>(args));
  return COleDispatchDriver(opened);
}

void OpenSessionBook(COleDispatchDriver& excel, const xlslinkinfo* link) {
  // With no link, or a link without a workbook path, a blank workbook is added instead.
  if (!link || link->workbookPath.empty()) {
    COleDispatchDriver books = xl::GetObject(excel, id::kWorkbooks);
    xl::CallObject(books, id::kAdd, {vtMissing});
    return;
  }
  COleDispatchDriver book = OpenLinkedBook(excel, link->workbookPath);
  // The range is shown only when a workbook was obtained and the link names a sheet.
  if (book.m_lpDispatch && !link->sheet.empty()) ShowLinkedRange(excel, book, *link);
}

// The steps of OpenExcelForSession; the bar is its caller's.
int ShowSessionExcel(CSignalDlg& window, const xlslinkinfo* link, StartBar& bar) {
  bar.Update(kStartingPercent);
  COleException error(S_OK);
  // On failure the creation error's SCODE is reported, the environment is released and 0 is
  // returned, so OpenSessionBook is never reached.
  if (!window.StartExcel(&error)) {
    ReportStartFailure(error.m_sc);
    ReleaseEnvironment();
    return 0;
  }
  bar.Update(kStartedPercent);
  COleDispatchDriver& excel = window.excelApp;
  // Visible is set and then read back. From Excel 2013 on, a value that stays false means Excel
  // could not show itself, which is reported before the environment is released.
  xl::SetBool(excel, id::kVisible, true);
  if (window.excelMajorVersion >= kExcel2013 && !xl::GetBool(excel, id::kVisible)) {
    ReportInvisibleExcel(window.GetSafeHwnd());
    ReleaseEnvironment();
    return 0;
  }
  // Excel is brought to the foreground only from Excel 2007 and Windows major version 6 on.
  if (window.excelMajorVersion >= kExcel2007 && WindowsMajorVersion() >= kWindowsVista) BringToFront(excel);
  // The bar is closed before the workbook is opened, so the waiting prompt replaces the start's
  // prompt.
  bar.Close();
  mdlOutput_prompt(kWaiting);
  OpenSessionBook(excel, link);
  // Add-ins are reinstalled after the session's workbook is open.
  window.ReinstallExcelAddIns();
  return 1;
}

}  // namespace

void ReportExcelStartFailure(SCODE sc) { ReportStartFailure(sc); }

BOOL CSignalDlg::StartExcel(COleException* error) {
  // An Excel already held is reused as it is; its version and process are learned only when it is
  // created here.
  if (excelApp.m_lpDispatch) return TRUE;
  const BOOL created = excelApp.CreateDispatch(kExcelApplicationProgId, error);
  if (created) {
    excelMajorVersion = xl::MajorVersionOf(xl::GetText(excelApp, id::kVersion));
    TakeExcelProcess();
  }
  return created;
}

void CSignalDlg::ReinstallExcelAddIns() {
  try {
    COleDispatchDriver addIns = xl::GetObject(excelApp, id::kAddIns);
    const LONG count = xl::GetLong(addIns, id::kCount);
    // The AddIns collection is 1-based, so the indexes run from 1 to Count, and a Count of 0 does
    // nothing.
    for (LONG index = 1; index <= count; ++index) {
      COleDispatchDriver addIn = xl::CallObject(addIns, id::kItem, {plat::MakeVariantI4(index)});
      // Only installed add-ins are switched off and back on; uninstalled ones are left untouched.
      if (!xl::GetBool(addIn, id::kInstalled)) continue;
      xl::SetBool(addIn, id::kInstalled, false);
      xl::SetBool(addIn, id::kInstalled, true);
    }
  } catch (const COleException&) {
  } catch (const COleDispatchException&) {
  }
}

int OpenExcelForSession(const xlslinkinfo* link) {
  // Without a receiver window the result is 0, and no prompt or bar is shown.
  if (!ReceiverWindow) return 0;
  mdlOutput_prompt(kStarting);
  // The bar lives until the function returns, so its destructor closes it on every return and also
  // when an exception leaves the function.
  StartBar bar;
  try {
    return ShowSessionExcel(*ReceiverWindow, link, bar);
  } catch (const COleDispatchException& error) {
    ReleaseEnvironment();
    error.ReportError();
    return 0;
  }
}
