#include "platform/excel/workbook_model.h"

#include <algorithm>
#include <cmath>

namespace plat::xl {
namespace {

bool Before(const Cell& cell, std::uint32_t row, std::uint32_t column) {
  return cell.row < row || (cell.row == row && cell.column < column);
}

bool CellOrder(const Cell& a, const Cell& b) { return Before(a, b.row, b.column); }

// Excel 2007's "Office" colour scheme.
constexpr std::array<std::uint32_t, kThemeColorCount> kOfficeColors = {
    0x000000, 0xFFFFFF, 0x1F497D, 0xEEECE1, 0x4F81BD, 0xC0504D,
    0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

}  // namespace

// ---------------------------------------------------------------- CellStore

const Cell* CellStore::Find(std::uint32_t row, std::uint32_t column) const {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), row,
                             [column](const Cell& cell, std::uint32_t r) { return Before(cell, r, column); });
  return it != cells_.end() && it->row == row && it->column == column ? &*it : nullptr;
}

Cell* CellStore::Find(std::uint32_t row, std::uint32_t column) {
  return const_cast<Cell*>(static_cast<const CellStore&>(*this).Find(row, column));
}

Cell& CellStore::Obtain(std::uint32_t row, std::uint32_t column) {
  auto it = std::lower_bound(cells_.begin(), cells_.end(), row,
                             [column](const Cell& cell, std::uint32_t r) { return Before(cell, r, column); });
  if (it != cells_.end() && it->row == row && it->column == column) return *it;
  Cell cell;
  cell.row = row;
  cell.column = static_cast<std::uint16_t>(column);
  return *cells_.insert(it, cell);
}

std::span<const Cell> CellStore::Rows(std::uint32_t first, std::uint32_t last) const {
  auto begin = std::lower_bound(cells_.begin(), cells_.end(), first,
                                [](const Cell& cell, std::uint32_t r) { return cell.row < r; });
  auto end = std::upper_bound(begin, cells_.end(), last,
                              [](std::uint32_t r, const Cell& cell) { return r < cell.row; });
  return {begin, end};
}

void CellStore::Append(const Cell& cell) {
  if (!cells_.empty() && !CellOrder(cells_.back(), cell)) sorted_ = false;
  cells_.push_back(cell);
}

bool CellStore::Finish() {
  if (!sorted_) {
    std::stable_sort(cells_.begin(), cells_.end(), CellOrder);
    sorted_ = true;
  }
  auto same = [](const Cell& a, const Cell& b) { return a.row == b.row && a.column == b.column; };
  return std::adjacent_find(cells_.begin(), cells_.end(), same) == cells_.end();
}

// ---------------------------------------------------------------- styles, theme

const std::string* Styles::CustomCode(std::uint32_t id) const {
  for (const StoredNumberFormat& format : numberFormats)
    if (format.id == id) return &format.code;
  return nullptr;
}

Theme DefaultTheme() {
  Theme theme;
  theme.name = "Office Theme";
  theme.colors = kOfficeColors;
  theme.majorLatinFont = "Cambria";
  theme.minorLatinFont = "Calibri";
  return theme;
}

// ---------------------------------------------------------------- sheets

const ColumnInfo* Sheet::FindColumn(std::uint32_t column) const {
  auto it = std::lower_bound(columns.begin(), columns.end(), column,
                             [](const ColumnInfo& info, std::uint32_t c) { return info.last < c; });
  return it != columns.end() && it->first <= column ? &*it : nullptr;
}

const RowInfo* Sheet::FindRow(std::uint32_t row) const {
  auto it = std::lower_bound(rows.begin(), rows.end(), row,
                             [](const RowInfo& info, std::uint32_t r) { return info.row < r; });
  return it != rows.end() && it->row == row ? &*it : nullptr;
}

const Comment* Sheet::FindComment(CellRef cell) const {
  for (const Comment& comment : comments)
    if (comment.cell == cell) return &comment;
  return nullptr;
}

// ---------------------------------------------------------------- workbook

bool Workbook::Changed() const {
  return std::any_of(sheets.begin(), sheets.end(), [](const Sheet& sheet) { return sheet.changed; });
}

const DefinedName* Workbook::PrintArea(std::uint32_t sheet) const {
  for (const DefinedName& name : names)
    if (name.sheet == sheet && name.name == kPrintAreaName) return &name;
  return nullptr;
}

namespace {

// The style a new cell takes: its row's when the row is formatted, else its
// column's, else the default.
std::uint32_t InheritedStyle(const Sheet& sheet, CellRef ref) {
  if (const RowInfo* row = sheet.FindRow(ref.row); row && row->customFormat) return row->style;
  if (const ColumnInfo* column = sheet.FindColumn(ref.column)) return column->style;
  return 0;
}

struct ValueSetter {
  Workbook& book;
  Cell& cell;
  void operator()(std::monostate) const { cell.kind = CellKind::Empty; }
  void operator()(double number) const {
    // A file holds only finite numbers; the spreadsheet shows the others as #NUM!.
    if (!std::isfinite(number)) return (*this)(CellError::Num);
    cell.kind = CellKind::Number;
    cell.number = number;
  }
  void operator()(const std::string& text) const {
    cell.kind = CellKind::String;
    cell.string = static_cast<std::uint32_t>(book.strings.size());
    book.strings.push_back(RichText{text, {}});
  }
  void operator()(bool value) const {
    cell.kind = CellKind::Boolean;
    cell.boolean = value;
  }
  void operator()(CellError error) const {
    cell.kind = CellKind::Error;
    cell.error = error;
  }
};

}  // namespace

void Workbook::PutValue(std::uint32_t sheet, CellRef ref, const CellValue& value) {
  Sheet& target = sheets[sheet];
  const bool existed = target.cells.Find(ref.row, ref.column) != nullptr;
  const std::uint32_t style = existed ? 0 : InheritedStyle(target, ref);
  Cell& cell = target.cells.Obtain(ref.row, ref.column);
  if (!existed) cell.style = style;
  cell.formula = kNoIndex;
  cell.flags = static_cast<std::uint8_t>((cell.flags & ~kCellInlineString) | kCellPut);
  std::visit(ValueSetter{*this, cell}, value);
  target.changed = true;
}

CellValue Workbook::ValueAt(std::uint32_t sheet, CellRef ref) const {
  const Cell* cell = sheets[sheet].cells.Find(ref.row, ref.column);
  if (!cell) return std::monostate{};
  switch (cell->kind) {
    case CellKind::Number: return cell->number;
    case CellKind::String: return strings[cell->string].text;
    case CellKind::Boolean: return cell->boolean;
    case CellKind::Error: return cell->error;
    case CellKind::Empty: break;
  }
  return std::monostate{};
}

}  // namespace plat::xl
