#pragma once
// Range views over a worksheet of an open book. Within the platform only.
#include <memory>
#include <string>
#include <vector>

#include "platform/com/dispatch_object.h"
#include "platform/excel/excel_books.h"

namespace plat {

// A sheet of an open book.
struct SheetPlace {
  std::shared_ptr<OpenBook> book;
  std::uint32_t sheet = 0;
  xl::Sheet& Sheet() const { return book->model->sheets[sheet]; }
};

// A Range of `areas` (at least one).
IDispatch* NewRangeView(ExcelSession& session, SheetPlace place, std::vector<xl::CellRange> areas);
// Worksheet.Range(text) and Range(cell1, cell2).
HRESULT SheetRangeMember(DispatchCall& call, const std::shared_ptr<ExcelSession>& session, const SheetPlace& place);
// From A1 to the last cell holding anything (A1 for an empty sheet).
xl::CellRange UsedArea(const xl::Sheet& sheet);
// The areas a reference text names on the sheet: "A1", "A1:B2,D4", a
// defined name of the book or the sheet, with or without "'Sheet'!"; empty
// when it names none there.
std::vector<xl::CellRange> AreasOfText(const SheetPlace& place, const std::string& text);
// The widths of columns first..last and the heights of rows first..last
// (1-based), in points; hidden ones count 0.
double ColumnsWidth(const xl::Workbook& book, const xl::Sheet& sheet, std::uint32_t first, std::uint32_t last);
double RowsHeight(const xl::Sheet& sheet, std::uint32_t first, std::uint32_t last);
// The number of cells of an area.
inline std::uint64_t CellCount(const xl::CellRange& area) {
  return std::uint64_t{area.last.row - area.first.row + 1} * (area.last.column - area.first.column + 1);
}
// "$A$1:$B$2" of an area.
std::string AbsoluteAddress(const xl::CellRange& area, bool rowAbsolute = true, bool columnAbsolute = true);
// The same at the end of `text`.
void AppendAbsoluteAddress(std::string& text, const xl::CellRange& area, bool rowAbsolute = true,
                           bool columnAbsolute = true);

}  // namespace plat

namespace plat {
// Application.Selection (false) or ActiveCell (true): of the active sheet of
// the active book; null when there is none or it is no worksheet.
IDispatch* NewSelectionView(const std::shared_ptr<ExcelSession>& session, bool activeCellOnly);
}  // namespace plat
