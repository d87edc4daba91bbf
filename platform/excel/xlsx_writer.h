#pragma once
// Saves the workbook model as an .xlsx package.
//
// A book read from a package is saved by copying that package and rewriting
// only what changed: the sheets whose values were put (only the put cells are
// rewritten in them) and the shared strings (new strings appended). Every
// other part is copied byte for byte. A book made by Workbooks.Add is written
// whole as a minimal package. The file is written through a temporary file in
// the same folder and renamed over the target, so a failed save leaves the old
// file as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

// A new book as Workbooks.Add makes it: sheets "Sheet1".."SheetN" (at
// least one), Excel's default styles and theme, no package yet.
PLATFORM_API std::unique_ptr<Workbook> NewWorkbook(std::uint32_t sheetCount);

// The package Save would write for this book.
PLATFORM_API std::vector<std::uint8_t> SerializeWorkbook(const Workbook& book);

// Saves to the book's path; SaveAs saves to another path, which becomes the
// book's path. Afterwards the book is unchanged and its package is the saved
// one. Throws XlsxError (WriteFailed, WebPath) and changes nothing on failure.
PLATFORM_API void SaveWorkbook(Workbook& book);
PLATFORM_API void SaveWorkbookAs(Workbook& book, const std::string& path);

}  // namespace plat::xl
