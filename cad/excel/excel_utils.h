#pragma once
// The Excel utilities: absolute A1 address helpers (excel_address.cpp), and
// one process-wide Excel connection (App, Book, Sheet) that the link manager,
// the support mail and the multi-table import drive. Every operation that
// calls Excel catches its errors itself (except GetExcelVersion): automation
// errors go to ReportComError, the class library's to ReportOleException.
#include <cstdint>
#include <string>

#include "platform/com/com_exceptions.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/variant.h"

class ExcelUtils {
 public:
  virtual ~ExcelUtils() = default;

  // "$A$5", "$AA$5", "$XFD$5"; an empty text when row or column is not
  // positive (after a message box) or the column is beyond XFD.
  static std::string GetCellAddress(int row, int column);
  // First cell of a range such as "$B$3:$D$9" (or a single cell). "$5" and
  // the like set only the row and return 0. Lower case is not folded, so
  // "$b$4" is no cell.
  static int ParseRangeStartCell(const std::string& text, int& row, int& column);
  // Last cell of a range: the cell after the first ":".
  static int ParseRangeEndCell(const std::string& text, int& row, int& column);
  // A single cell; lower-case letters are upper-cased first.
  static int ParseCellAddress(std::string text, int& row, int& column);

  // The attached or started Excel, its workbook and worksheet of the moment.
  static COleDispatchDriver App;
  static COleDispatchDriver Book;
  static COleDispatchDriver Sheet;
  // Integer part of Application.Version (12 is Excel 2007); 0 when released.
  static std::int32_t Version;

  // Attaches to the running Excel (after releasing the connection), makes it
  // visible when asked, then opens the workbook when a path is given, else
  // binds the active workbook and sheet. 1 attached, 0 no Excel or failure.
  static int AttachExcel(bool makeVisible, const char* workbookPath, int updateLinks, int readOnly);
  // Starts a new Excel (after releasing the connection). 1 or 0.
  static int StartExcel(bool makeVisible);
  // Lets go of Sheet, Book and App; Excel itself keeps running.
  static void ReleaseExcel();
  // Book := the open workbook of that full path, else the opened file; 0 for
  // an empty path, a same-named book from another folder, or a failure.
  static int OpenWorkbook(const std::string& path, int updateLinks, int readOnly);
  // Opens the workbook, activates the sheet and selects the range; an empty
  // sheet or range stops there with 1.
  static int ShowWorkbookRange(const std::string& path, const std::string& sheetName,
                               const std::string& range, int updateLinks, int readOnly);
  // Sheet := the worksheet of that name (case ignored) in Book, shown and
  // activated; 1 found, 0 not found or failure.
  static int ActivateWorksheet(const std::string& sheetName);
  // Book := a new workbook.
  static void AddWorkbook();
  // Book and Sheet := the active ones, adding a workbook when there is none.
  static void BindActiveWorkbook();
  // The value of a built-in document property ("Last Save Time") of `book`;
  // 1 read, 0 on any error with `value` unchanged.
  static int GetBuiltinDocumentProperty(COleDispatchDriver& book, const char* name, VARIANT& value);
  // Application.Version of the running Excel, or of one started for the
  // question and quit again. Errors go to the caller.
  static std::string GetExcelVersion();
  // Shows the system's text for the SCODE.
  static void ReportOleException(SCODE sc);
  // Automation errors are not reported.
  static void ReportComError(const _com_error& error);
};
