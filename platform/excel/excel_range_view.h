#pragma once
// The Range class, shared by the files that give its members.
#include <memory>
#include <span>

#include "platform/core/inline_list.h"
#include "platform/excel/excel_object.h"
#include "platform/excel/excel_range.h"
#include "platform/excel/text_run_index.h"

namespace plat {

// A range's areas: most ranges asked are one cell, kept without an allocation.
using AreaList = InlineList<xl::CellRange, 1>;

class RangeView final : public ExcelObject {
 public:
  // What Count and Item count: cells, the rows or columns of Rows/Columns,
  // or the areas of Areas.
  enum class Unit { Cells, Rows, Columns, Areas };

  RangeView(ExcelSession& session, SheetPlace place, AreaList areas, Unit unit = Unit::Cells);
  // A cell's range is made per Item and MergeArea: its block is reused.

  const SheetPlace& Place() const { return place_; }
  std::span<const xl::CellRange> Areas() const { return {areas_.data(), areas_.size()}; }
  const xl::CellRange& First() const { return areas_.front(); }
  xl::Workbook& Model() const { return *place_.book->model; }
  xl::Sheet& Sheet() const { return place_.Sheet(); }
  // A new range of the same sheet.
  IDispatch* Sub(AreaList areas, Unit unit = Unit::Cells) const;
  IDispatch* Sub(const xl::CellRange& area) const;
  // The format of a cell (Excel's default for cells not stored).
  const xl::CellFormat& FormatOf(xl::CellRef cell) const;
  // The characters and runs of a stored cell's text (null for a cell holding
  // no text), made once for this range: the add-in asks a long cell for each
  // of its characters in turn.
  const xl::TextRunIndex* TextIndexOf(const xl::Cell& cell);

 private:
  static const DispatchTable& Table();
  HRESULT Address(DispatchCall& call);
  HRESULT Areas(DispatchCall& call);
  HRESULT Count(DispatchCall& call);
  HRESULT Rows(DispatchCall& call);
  HRESULT Columns(DispatchCall& call);
  HRESULT Row(DispatchCall& call);
  HRESULT Column(DispatchCall& call);
  HRESULT Item(DispatchCall& call);
  HRESULT Cells(DispatchCall& call);
  HRESULT Left(DispatchCall& call);
  HRESULT Top(DispatchCall& call);
  HRESULT Width(DispatchCall& call);
  HRESULT Height(DispatchCall& call);
  HRESULT MergeArea(DispatchCall& call);
  HRESULT MergeCells(DispatchCall& call);
  HRESULT Text(DispatchCall& call);
  HRESULT Value(DispatchCall& call);
  HRESULT Comment(DispatchCall& call);
  HRESULT Name(DispatchCall& call);
  HRESULT Select(DispatchCall& call);
  HRESULT Activate(DispatchCall& call);
  HRESULT Find(DispatchCall& call);

  SheetPlace place_;
  AreaList areas_;
  Unit unit_;
  // A book's strings are never changed in place (a new value is a new
  // string), so the string's number names the text the index was made from.
  std::unique_ptr<const xl::TextRunIndex> textIndex_;
  std::uint32_t textIndexString_ = 0;
};

// The Value of one cell (VT_EMPTY when not stored).
VARIANT CellVariant(const xl::Workbook& book, const xl::Cell* cell);
// What a put VARIANT puts into a cell; nothing when it converts to no value.
std::optional<xl::CellValue> PutCellValue(const VARIANT& put);
// Value of an area of several cells: a table of VARIANTs (rows, columns),
// both from 1. E_OUTOFMEMORY past the cells this stand-in gives at once.
HRESULT ReturnValueTable(DispatchCall& call, const xl::Workbook& book, const xl::Sheet& sheet,
                         const xl::CellRange& area);
// Puts an array into each area: a table's element (i, j) into the i-th row
// and j-th column, a list's j-th element into the j-th column of every row;
// cells past the array's end get #N/A. S_FALSE when `put` is no array.
HRESULT PutValueTable(const VARIANT& put, xl::Workbook& book, std::uint32_t sheet,
                      std::span<const xl::CellRange> areas);

// Adds the members of formats (Font, Interior, Borders, alignment, ...).
void AddRangeFormatMembers(DispatchTable& table);

}  // namespace plat
