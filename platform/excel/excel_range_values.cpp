// Range.Value of several cells: a table of VARIANTs, as a caller reads a
// block of cells at once, and tables put back cell by cell.
#include <utility>
#include <vector>

#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_range_view.h"

namespace plat {
namespace {

constexpr LONG kFirstIndex = 1;
// The most cells one Value gives (24 bytes each); beyond that the caller is
// out of memory, as it would be with the real table.
constexpr std::uint64_t kMaxTableCells = 1u << 22;

// The array a put VARIANT holds (by value or by reference); null when none.
SAFEARRAY* ArrayOf(const VARIANT& put) {
  if ((put.vt & VT_ARRAY) == 0) return nullptr;
  return (put.vt & VT_BYREF) ? (put.pparray ? *put.pparray : nullptr) : put.parray;
}

VARIANT NotAvailable() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ERROR;
  value.scode = xl::kCellErrorBase + static_cast<HRESULT>(xl::CellError::NA);
  return value;
}

// The lowest index and the count of a dimension (from 1, the leftmost).
std::pair<LONG, LONG> Extent(SAFEARRAY* array, UINT dim) {
  LONG low = 0, high = -1;
  SafeArrayGetLBound(array, dim, &low);
  SafeArrayGetUBound(array, dim, &high);
  return {low, high - low + 1};
}

// Element (row, column) of a table, both from 0 (a list is one row, given
// to every row); #N/A past its end and for arrays of other than VARIANTs.
VARIANT TableElement(SAFEARRAY* array, LONG row, LONG column) {
  VARTYPE type = VT_EMPTY;
  SafeArrayGetVartype(array, &type);
  const bool list = SafeArrayGetDim(array) == 1;
  const auto [rowLow, rows] = list ? std::pair<LONG, LONG>{0, row + 1} : Extent(array, 1);
  const auto [columnLow, columns] = Extent(array, list ? 1 : 2);
  if (type != VT_VARIANT || row >= rows || column >= columns) return NotAvailable();
  LONG indices[] = {columnLow + column, rowLow + row};  // the rightmost dimension first
  VARIANT value;
  VariantInit(&value);
  if (FAILED(SafeArrayGetElement(array, indices, &value))) return NotAvailable();
  return value;
}

}  // namespace

HRESULT ReturnValueTable(DispatchCall& call, const xl::Workbook& book, const xl::Sheet& sheet,
                         const xl::CellRange& area) {
  if (CellCount(area) > kMaxTableCells) return E_OUTOFMEMORY;
  const ULONG rows = area.last.row - area.first.row + 1, columns = area.last.column - area.first.column + 1;
  SAFEARRAYBOUND bounds[] = {{rows, kFirstIndex}, {columns, kFirstIndex}};
  SAFEARRAY* table = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (!table) return E_OUTOFMEMORY;
  VARIANT* cells = nullptr;
  SafeArrayAccessData(table, reinterpret_cast<void**>(&cells));
  for (const xl::Cell& cell : sheet.cells.Rows(area.first.row, area.last.row)) {
    if (!area.Contains({cell.row, cell.column})) continue;
    // Rows vary fastest: (row, column) is at row + column * rows.
    const std::size_t at = (cell.row - area.first.row) + std::size_t{cell.column - area.first.column} * rows;
    cells[at] = CellVariant(book, &cell);
  }
  SafeArrayUnaccessData(table);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_VARIANT;
  value.parray = table;
  call.Return(value);
  return S_OK;
}

HRESULT PutValueTable(const VARIANT& put, xl::Workbook& book, std::uint32_t sheet,
                      std::span<const xl::CellRange> areas) {
  if ((put.vt & VT_ARRAY) == 0) return S_FALSE;
  SAFEARRAY* array = ArrayOf(put);
  if (!array || SafeArrayGetDim(array) > 2) return DISP_E_TYPEMISMATCH;
  for (const xl::CellRange& area : areas)
    for (std::uint32_t row = area.first.row; row <= area.last.row; ++row)
      for (std::uint32_t column = area.first.column; column <= area.last.column; ++column) {
        VARIANT element = TableElement(array, static_cast<LONG>(row - area.first.row),
                                       static_cast<LONG>(column - area.first.column));
        const auto value = PutCellValue(element);
        VariantClear(&element);
        book.PutValue(sheet, {row, column}, value.value_or(xl::CellValue{xl::CellError::Value}));
      }
  return S_OK;
}

}  // namespace plat
