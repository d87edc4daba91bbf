#pragma once
// The open workbooks of one Excel, shared by its Workbooks, Workbook, sheet
// and range views. Within the platform only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {
class ConditionIndex;
}  // namespace plat::xl

namespace plat {

struct ExcelSession;

// One open book: its model and what Excel keeps beside it.
struct OpenBook {
  std::unique_ptr<xl::Workbook> model;
  std::string name;  // "Book1" for a new book, else the file name
  bool readOnly = false;
  bool closed = false;
  std::optional<bool> savedPut;  // what a caller set Saved to since the last change or save
  // By sheet, made on first use: conditional formats never change once read.
  std::vector<std::shared_ptr<const xl::ConditionIndex>> conditionIndexes;
  bool Saved() const { return savedPut.value_or(!model->Changed()); }
  std::string Path() const;
  std::string FullName() const;
};

struct ExcelBookList {
  std::vector<std::shared_ptr<OpenBook>> books;  // in opening order
  std::shared_ptr<OpenBook> active;              // null when no book is open
  int nextNewBook = 1;                           // BookN of the next Workbooks.Add

  void Remove(const OpenBook& book);
};

// The session's book list (made on first use).
ExcelBookList& BooksOf(ExcelSession& session);

// Views; each call returns a new object holding one reference.
IDispatch* NewWorkbooks(std::shared_ptr<ExcelSession> session);
IDispatch* NewWorkbookView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book);
// The active sheet of `book`: a Worksheet, or a chart sheet's view.
IDispatch* NewSheetView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book,
                        std::uint32_t sheet);
IDispatch* NewSheetsView(std::shared_ptr<ExcelSession> session, std::shared_ptr<OpenBook> book, bool worksheetsOnly);

// Saves the book under `path`, which names it from now on; throws
// xl::XlsxError and changes nothing when that fails.
void SaveOpenBookAs(OpenBook& book, const std::string& path);

// The file name of a Windows path ("b.xlsx" of "C:\\a\\b.xlsx").
std::string FileNameOf(const std::string& path);

// Raises error 1004 with `text` from a member's handler.
[[noreturn]] void RaiseExcelText(const std::string& text);

}  // namespace plat
