#pragma once
// Workbook files for the Excel connection tests, made by the stand-in Excel
// itself: a new book (sheets Sheet1 to Sheet3) saved under a path.
#include <filesystem>
#include <string>

#include "cad/excel/excel_wrappers.h"
#include "platform/excel/excel_dispid.h"

namespace gridora::testing {

// Saves a new book of `excel` as `path`; it stays open when `keepOpen`.
inline COleDispatchDriver SaveNewBook(COleDispatchDriver& excel, const std::string& path, bool keepOpen) {
  COleDispatchDriver books = xl::GetObject(excel, excel_dispid::kWorkbooks);
  COleDispatchDriver book = xl::CallObject(books, excel_dispid::kAdd);
  xl::CallMethod(book, excel_dispid::kSaveAs, {xl::TextArg(path)});
  if (!keepOpen) xl::CallMethod(book, excel_dispid::kClose);
  return keepOpen ? book : COleDispatchDriver();
}

inline LONG OpenBookCount(COleDispatchDriver& excel) {
  COleDispatchDriver books = xl::GetObject(excel, excel_dispid::kWorkbooks);
  return xl::GetLong(books, excel_dispid::kCount);
}

}  // namespace gridora::testing
