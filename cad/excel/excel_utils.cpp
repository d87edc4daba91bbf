/*
 * Holds the process-wide Excel connection: App is attached through the running Excel's ProgID or
 * created anew, and Book and Sheet are then bound to its workbooks and worksheets. The workbook
 * and sheet operations expect App to be attached or started first. Guarded wraps each operation,
 * so an error shows a report and gives 0. OpenWorkbook reuses a book already open by full path and
 * refuses a same-named book from another folder. ReleaseExcel empties Sheet, Book and App, and
 * resets Version.
 */
#include "cad/excel/excel_utils.h"

#include <cstdio>
#include <string>

#include "cad/excel/excel_wrappers.h"
#include "platform/com/class_registry.h"
#include "platform/com/running_objects.h"
#include "platform/core/textconv.h"
#include "platform/excel/excel_application.h"
#include "platform/win/format_message.h"
#include "platform/win/msgbox.h"
#include "platform/win/paths.h"
#include "platform/win/windows.h"

COleDispatchDriver ExcelUtils::App;
COleDispatchDriver ExcelUtils::Book;
COleDispatchDriver ExcelUtils::Sheet;
// Version stays 0 after a start that is not made visible, since only AttachExcel and
// ShowStartedExcel read it.
std::int32_t ExcelUtils::Version = 0;

namespace {

namespace id = excel_dispid;

constexpr std::int32_t kExcel2007Version = 12;
constexpr char kSameNameOpen[] =
    "A document with the name '%s' is already open. You cannot open two documents with the same name, even if "
    "the documents are in different folders.\nTo open the second document, either close the document that's "
    "currently open, or rename one of the documents.";
constexpr char kNoExcel[] = "Failed to get an instance of Excel!";
constexpr char kOleExceptionFormat[] = "\n%s(%d): OLE Execption caught: SCODE = %x";
constexpr char kSourceName[] = "excel_utils.cpp";
constexpr DWORD kUserDefaultLanguage = 0x0400;
// Workbooks.Open's arguments after Filename, UpdateLinks and ReadOnly.
constexpr int kOpenFurtherArguments = 10;

// Runs an operation that calls Excel: its errors are reported and give 0.
template <class Body>
int Guarded(Body&& body) {
  // _com_error is caught first; the class-library exceptions pass their SCODE through
  // COleException::Process, and every caught error gives 0.
  try {
    return body();
  } catch (const _com_error& error) {
    ExcelUtils::ReportComError(error);
  } catch (const COleDispatchException& error) {
    ExcelUtils::ReportOleException(COleException::Process(&error));
  } catch (const COleException& error) {
    ExcelUtils::ReportOleException(COleException::Process(&error));
  }
  return 0;
}

// File name and extension of a path.
std::string FileNameOf(const std::string& path) {
  char name[MAX_PATH] = {};
  char extension[MAX_PATH] = {};
  // Drive and folder are dropped: "C:\a\b.xlsx" gives "b" and ".xlsx", so "b.xlsx".
  _splitpath(path.c_str(), nullptr, nullptr, name, extension);
  return std::string(name) + extension;
}

// The running Excel's IDispatch, one reference, after letting go of the
// connection; null when none runs.
IDispatch* RunningExcel() {
  CLSID clsid{};
  const HRESULT known = CLSIDFromProgID(plat::Utf8ToUtf16(kExcelApplicationProgId).c_str(), &clsid);
  // Released before the lookup's result is checked, so a failed attach leaves App, Book and Sheet
  // empty.
  ExcelUtils::ReleaseExcel();
  if (FAILED(known)) return nullptr;
  IUnknown* running = nullptr;
  if (GetActiveObject(clsid, nullptr, &running) != S_OK || !running) return nullptr;
  IDispatch* dispatch = nullptr;
  running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  // Drops GetActiveObject's reference; the caller owns the one from QueryInterface, and a null
  // dispatch means no Excel to AttachExcel.
  running->Release();
  return dispatch;
}

void BindActiveBookAndSheet() {
  ExcelUtils::Book = xl::GetObject(ExcelUtils::App, id::kActiveWorkbook);
  ExcelUtils::Sheet = xl::GetObject(ExcelUtils::App, id::kActiveSheet);
}

LONG OpenBookCount() {
  COleDispatchDriver books = xl::GetObject(ExcelUtils::App, id::kWorkbooks);
  return xl::GetLong(books, id::kCount);
}

// Shows a hidden Excel and, from Excel 2007 on, brings its window to the
// front. An automation error is shown; the version is learnt here only.
void ShowStartedExcel() {
  try {
    xl::AsComCall([] {
      // An Excel already visible is left alone and its Version is not read.
      if (xl::GetBool(ExcelUtils::App, id::kVisible)) return;
      xl::SetBool(ExcelUtils::App, id::kVisible, true);
      ExcelUtils::Version = xl::MajorVersionOf(xl::GetText(ExcelUtils::App, id::kVersion));
      // Below 12 the window is not brought forward.
      if (ExcelUtils::Version < kExcel2007Version) return;
      // Hwnd comes back as a LONG and is widened through intptr_t to an HWND.
      const LONG window = xl::GetLong(ExcelUtils::App, id::kHwnd);
      if (window != 0) SetForegroundWindow(reinterpret_cast<HWND>(static_cast<std::intptr_t>(window)));
    });
  } catch (const _com_error& error) {
    AfxMessageBox(error.ErrorMessage());
  }
}

// Book := the open book of that full path; -1 when a same-named book of
// another folder is open (after the message), 0 when there is none.
int FindOpenBook(const std::string& path) {
  const std::string fileName = FileNameOf(path);
  COleDispatchDriver books = xl::GetObject(ExcelUtils::App, id::kWorkbooks);
  const LONG count = xl::GetLong(books, id::kCount);
  // Workbooks are indexed from 1; names are compared ignoring case, the full path before the bare
  // file name.
  for (LONG index = 1; index <= count; ++index) {
    COleDispatchDriver book = xl::CallObject(books, id::kItem, {plat::MakeVariantI4(index)});
    if (plat::EqualsNoCase(xl::GetText(book, id::kFullName), path)) {
      ExcelUtils::Book = book;
      return 1;
    }
    if (plat::EqualsNoCase(xl::GetText(book, id::kName), fileName)) {
      // Room for the format plus a MAX_PATH name; snprintf cuts anything longer.
      char text[sizeof kSameNameOpen + MAX_PATH];
      std::snprintf(text, sizeof text, kSameNameOpen, fileName.c_str());
      AfxMessageBox(text);
      return -1;
    }
  }
  return 0;
}

void OpenBookFile(const std::string& path, int updateLinks, int readOnly) {
  COleDispatchDriver books = xl::GetObject(ExcelUtils::App, id::kWorkbooks);
  const xl::TextArg fileName(path);
  std::vector<VARIANT> args = {fileName, plat::MakeVariantI4(updateLinks), plat::MakeVariantI4(readOnly)};
  // vtMissing fills the ten optional positions so Excel uses its own defaults.
  args.insert(args.end(), kOpenFurtherArguments, vtMissing);
  IDispatch* opened = nullptr;
  books.InvokeHelper(id::kOpen, DISPATCH_METHOD, VT_DISPATCH, &opened, std::span<const VARIANT>(args));
  // Book takes the returned reference; a null result leaves Book empty.
  ExcelUtils::Book.AttachDispatch(opened);
}

// The book whose sheets ActivateWorksheet searches: the one OpenWorkbook
// gave, made active; the active one when none was given.
COleDispatchDriver SheetsBook() {
  // With no Book, the active workbook is searched and nothing is activated.
  if (!ExcelUtils::Book.m_lpDispatch) return xl::GetObject(ExcelUtils::App, id::kActiveWorkbook);
  xl::CallMethod(ExcelUtils::Book, id::kActivate);
  return ExcelUtils::Book;
}

}  // namespace

int ExcelUtils::AttachExcel(bool makeVisible, const char* workbookPath, int updateLinks, int readOnly) {
  return Guarded([&] {
    IDispatch* excel = RunningExcel();
    if (!excel) return 0;
    App.AttachDispatch(excel);
    if (makeVisible && !xl::GetBool(App, id::kVisible)) xl::SetBool(App, id::kVisible, true);
    Version = xl::MajorVersionOf(xl::GetText(App, id::kVersion));
    if (workbookPath) {
      // The open's result is ignored: with a path, attaching counts as success even when the
      // workbook could not be opened.
      OpenWorkbook(workbookPath, updateLinks, readOnly);
      return 1;
    }
    // With no workbook open, Book and Sheet stay empty from RunningExcel's release.
    if (OpenBookCount() > 0) BindActiveBookAndSheet();
    return 1;
  });
}

int ExcelUtils::StartExcel(bool makeVisible) {
  // On failure all three objects stay empty; CreateDispatch puts its error code in error.m_sc.
  ReleaseExcel();
  COleException error(S_OK);
  if (!App.CreateDispatch(kExcelApplicationProgId, &error)) {
    ReportOleException(error.m_sc);
    return 0;
  }
  if (makeVisible) ShowStartedExcel();
  return 1;
}

void ExcelUtils::ReleaseExcel() {
  Sheet.ReleaseDispatch();
  Book.ReleaseDispatch();
  Version = 0;
  App.ReleaseDispatch();
}

int ExcelUtils::OpenWorkbook(const std::string& path, int updateLinks, int readOnly) {
  if (path.empty()) return 0;
  return Guarded([&] {
    const int found = FindOpenBook(path);
    // A found book is reused without reopening, so updateLinks and readOnly only matter for a
    // fresh open.
    if (found < 0) return 0;
    if (found == 0) OpenBookFile(path, updateLinks, readOnly);
    return 1;
  });
}

int ExcelUtils::ShowWorkbookRange(const std::string& path, const std::string& sheetName, const std::string& range,
                                  int updateLinks, int readOnly) {
  if (path.empty() || !OpenWorkbook(path, updateLinks, readOnly)) return 0;
  if (sheetName.empty()) return 1;
  // Searches Book, which OpenWorkbook just set, activating it first.
  if (!ActivateWorksheet(sheetName)) return 0;
  if (range.empty()) return 1;
  return Guarded([&] {
    const xl::TextArg address(range);
    // Range is asked of Sheet, which ActivateWorksheet just set; "$B$3:$D$9" selects that block.
    COleDispatchDriver cells = xl::GetObject(Sheet, id::kRange, {address});
    xl::CallMethod(cells, id::kSelect);
    return 1;
  });
}

int ExcelUtils::ActivateWorksheet(const std::string& sheetName) {
  if (sheetName.empty()) return 0;
  return Guarded([&] {
    COleDispatchDriver book = SheetsBook();
    COleDispatchDriver sheets = xl::GetObject(book, id::kWorksheets);
    const LONG count = xl::GetLong(sheets, id::kCount);
    for (LONG index = 1; index <= count; ++index) {
      COleDispatchDriver sheet = xl::CallObject(sheets, id::kItem, {plat::MakeVariantI4(index)});
      if (!plat::EqualsNoCase(xl::GetText(sheet, id::kName), sheetName)) continue;
      Sheet = sheet;
      // A hidden sheet is made visible before it is activated.
      xl::SetBool(Sheet, id::kVisible, true);
      xl::CallMethod(Sheet, id::kActivate);
      return 1;
    }
    // Sheet keeps its earlier object when no name matches.
    return 0;
  });
}

void ExcelUtils::AddWorkbook() {
  Guarded([] {
    COleDispatchDriver books = xl::GetObject(App, id::kWorkbooks);
    // On failure Book keeps its earlier object.
    Book = xl::CallObject(books, id::kAdd);
    return 1;
  });
}

void ExcelUtils::BindActiveWorkbook() {
  if (!App.m_lpDispatch) {
    // Without App there is nothing to bind; this box is the only report.
    AfxMessageBox(kNoExcel);
    return;
  }
  Guarded([] {
    if (OpenBookCount() == 0) AddWorkbook();
    BindActiveBookAndSheet();
    return 1;
  });
}

int ExcelUtils::GetBuiltinDocumentProperty(COleDispatchDriver& book, const char* name, VARIANT& value) {
  // Not Guarded: errors are swallowed without any report.
  try {
    COleDispatchDriver properties = xl::GetObject(book, id::kBuiltinDocumentProperties);
    const xl::TextArg key(name);
    COleDispatchDriver property = xl::CallObject(properties, id::kDefault, {key});
    VARIANT read;
    VariantInit(&read);
    property.InvokeHelper(id::document_property::kValue, DISPATCH_PROPERTYGET, VT_VARIANT, &read);
    // Cleared only after a successful read, so a failure leaves the caller's variant untouched;
    // read's contents move into value.
    VariantClear(&value);
    value = read;
    return 1;
  } catch (const _com_error&) {
  } catch (const COleException&) {
  } catch (const COleDispatchException&) {
  }
  return 0;
}

std::string ExcelUtils::GetExcelVersion() {
  // AttachExcel gives 0 both when no Excel runs and on failure; either way a hidden Excel is
  // started for the question. These calls are unguarded, so their errors reach the caller.
  const bool started = !AttachExcel(false, nullptr, 0, 0);
  if (started) StartExcel(false);
  const std::string version = xl::GetText(App, id::kVersion);
  if (started) {
    // Only a started Excel is quit and released; an attached one keeps running with its connection
    // held.
    xl::CallMethod(App, id::kQuit);
    ReleaseExcel();
  }
  return version;
}

void ExcelUtils::ReportOleException(SCODE sc) {
  char* text = nullptr;
  // The system allocates the text, which LocalFree releases; the pointer's address goes in cast to
  // char*.
  if (FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, static_cast<DWORD>(sc),
                    kUserDefaultLanguage, reinterpret_cast<char*>(&text), 0, nullptr) &&
      text) {
    AfxMessageBox(text, MB_ICONINFORMATION);
    LocalFree(text);
    return;
  }
  char fallback[128];
  // Without system text, the box names this file, this line and the SCODE in hex.
  std::snprintf(fallback, sizeof fallback, kOleExceptionFormat, kSourceName, __LINE__, static_cast<unsigned>(sc));
  AfxMessageBox(fallback, MB_ICONINFORMATION);
}

// The error is ignored.
void ExcelUtils::ReportComError(const _com_error&) {}
