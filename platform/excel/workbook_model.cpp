/*
 * Lookups and edits over the in-memory workbook. A CellStore keeps a sheet's cells in one vector
 * sorted by row, then column, so finding, inserting and slicing rows are binary searches, with the
 * last hit tried first. The reader appends cells in file order and calls Finish once to sort them
 * and detect cells given twice; every change takes a fresh version from one process-wide count.
 * Sheet helpers search the sorted row and column records to work out which style an unstored cell
 * shows. PutValue uses this to style a cell it creates, then writes the value through a visitor
 * over CellValue.
 */
#include "platform/excel/workbook_model.h"

#include <algorithm>
#include <cmath>

namespace plat::xl {
namespace {

// Strict order by row, then column: (2,1) comes before (2,3), which comes before (3,1); a cell is
// never before its own position.
bool Before(const Cell& cell, std::uint32_t row, std::uint32_t column) {
  return cell.row < row || (cell.row == row && cell.column < column);
}

bool ByPosition(const Cell& a, const Cell& b) { return Before(a, b.row, b.column); }

// Excel 2007's "Office" colour scheme.
constexpr std::array<std::uint32_t, kThemeColorCount> kOfficeColors = {
    0x000000, 0xFFFFFF, 0x1F497D, 0xEEECE1, 0x4F81BD, 0xC0504D,
    0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

}  // namespace

// ---------------------------------------------------------------- CellStore

const Cell* CellStore::Search(std::uint32_t row, std::uint32_t column) const {
  // Readers ask a cell several times, then its neighbour: the cell found last
  // (tried by Find) and the one after it are tried before the search. Only a
  // guess, checked each time, so nothing that changes the cells has to reset it.
  if (const std::size_t next = lastFound_ + 1;
      next < cells_.size() && cells_[next].row == row && cells_[next].column == column) {
    // Remembering the neighbour lets the next call for it succeed in Find's in-line check.
    lastFound_ = next;
    return &cells_[next];
  }
  // Finds the first cell not before (row, column). With cells (1,1), (1,3), (2,1), a search for
  // (1,2) lands on (1,3), which does not match, so the result is null.
  auto it = std::lower_bound(cells_.begin(), cells_.end(), row,
                             [column](const Cell& cell, std::uint32_t r) { return Before(cell, r, column); });
  if (it == cells_.end() || it->row != row || it->column != column) return nullptr;
  lastFound_ = static_cast<std::size_t>(it - cells_.begin());
  return &*it;
}

void CellStore::MarkChanged() {
  // A function-local static shared by every store, so two stores' versions never compare equal.
  static std::uint64_t versions = 0;  // every store's versions from one count: never two alike
  version_ = ++versions;
}

Cell& CellStore::Obtain(std::uint32_t row, std::uint32_t column) {
  // Marked even when the cell already exists, because the caller gets a mutable reference and may
  // change it.
  MarkChanged();
  auto it = std::lower_bound(cells_.begin(), cells_.end(), row,
                             [column](const Cell& cell, std::uint32_t r) { return Before(cell, r, column); });
  if (it != cells_.end() && it->row == row && it->column == column) return *it;
  Cell cell;
  cell.row = row;
  // Cell::column is 16 bits wide; the largest column, kMaxColumns = 16384, fits.
  cell.column = static_cast<std::uint16_t>(column);
  // Inserting at the lower bound keeps the order. Like any vector insertion, it can invalidate
  // pointers earlier taken from Find, All or StoredCells.
  return *cells_.insert(it, cell);
}

std::span<const Cell> CellStore::Rows(std::uint32_t first, std::uint32_t last) const {
  // Needs the sorted order. When first > last, the upper bound starts at `begin` and stops there,
  // so the span is empty.
  auto begin = std::lower_bound(cells_.begin(), cells_.end(), first,
                                [](const Cell& cell, std::uint32_t r) { return cell.row < r; });
  auto end = std::upper_bound(begin, cells_.end(), last,
                              [](std::uint32_t r, const Cell& cell) { return r < cell.row; });
  return {begin, end};
}

void CellStore::Append(const Cell& cell) {
  MarkChanged();
  // A cell at the same position as the last one also clears sorted_, so Finish's sort and
  // duplicate check see it.
  if (!cells_.empty() && !ByPosition(cells_.back(), cell)) sorted_ = false;
  cells_.push_back(cell);
}

bool CellStore::Finish() {
  MarkChanged();
  if (!sorted_) {
    // A stable sort keeps duplicates in the order they were appended.
    std::stable_sort(cells_.begin(), cells_.end(), ByPosition);
    sorted_ = true;
  }
  auto same = [](const Cell& a, const Cell& b) { return a.row == b.row && a.column == b.column; };
  // Duplicates are only reported; both copies stay in the store.
  return std::adjacent_find(cells_.begin(), cells_.end(), same) == cells_.end();
}

// ---------------------------------------------------------------- styles, theme

const std::string* Styles::CustomCode(std::uint32_t id) const {
  // A linear search; when ids repeat, the first code in file order wins.
  for (const StoredNumberFormat& format : numberFormats)
    if (format.id == id) return &format.code;
  return nullptr;
}

Theme DefaultTheme() {
  // lineWidths keeps Theme's defaults.
  Theme theme;
  theme.name = "Office Theme";
  theme.colors = kOfficeColors;
  theme.majorLatinFont = "Cambria";
  theme.minorLatinFont = "Calibri";
  return theme;
}

// ---------------------------------------------------------------- sheets

const ColumnInfo* Sheet::FindColumn(std::uint32_t column) const {
  // Needs `columns` sorted and not overlapping. The search finds the first record ending at or
  // after `column`. With records 1..3 and 6..8, column 4 lands on 6..8, whose first column 6 is
  // past 4, so the result is null.
  auto it = std::lower_bound(columns.begin(), columns.end(), column,
                             [](const ColumnInfo& info, std::uint32_t c) { return info.last < c; });
  return it != columns.end() && it->first <= column ? &*it : nullptr;
}

const RowInfo* Sheet::FindRow(std::uint32_t row) const {
  auto it = std::lower_bound(rows.begin(), rows.end(), row,
                             [](const RowInfo& info, std::uint32_t r) { return info.row < r; });
  return it != rows.end() && it->row == row ? &*it : nullptr;
}

// A linear search; the first comment on the cell wins.
const Comment* Sheet::FindComment(CellRef cell) const {
  for (const Comment& comment : comments)
    if (comment.cell == cell) return &comment;
  return nullptr;
}

// ---------------------------------------------------------------- workbook

bool Workbook::Changed() const {
  return printAreasChanged ||
         std::any_of(sheets.begin(), sheets.end(), [](const Sheet& sheet) { return sheet.changed; });
}

const DefinedName* Workbook::PrintArea(std::uint32_t sheet) const {
  // A name without localSheetId never matches, since an empty optional compares unequal to any
  // index.
  for (const DefinedName& name : names)
    if (name.sheet == sheet && name.name == kPrintAreaName) return &name;
  return nullptr;
}

namespace {

void AddOnce(std::vector<std::uint32_t>& styles, std::uint32_t style) {
  // A linear check that keeps first-found order; the lists hold a few styles.
  if (std::find(styles.begin(), styles.end(), style) == styles.end()) styles.push_back(style);
}

bool Formatted(const Sheet& sheet, std::uint32_t row) {
  const RowInfo* info = sheet.FindRow(row);
  return info && info->customFormat;
}

// The area's columns in runs of one column style (0 where no column entry).
struct ColumnRun {
  // Inclusive 1-based columns and the style index; 0 where no column record covers them.
  std::uint32_t first, last, style;
};

std::vector<ColumnRun> ColumnRuns(const Sheet& sheet, const CellRange& area) {
  std::vector<ColumnRun> runs;
  std::uint32_t next = area.first.column;
  for (const ColumnInfo& info : sheet.columns) {
    if (info.last < next || info.first > area.last.column) continue;
    if (info.first > next) runs.push_back({next, info.first - 1, 0});
    const std::uint32_t last = std::min(info.last, area.last.column);
    runs.push_back({std::max(info.first, next), last, info.style});
    next = last + 1;
    // Stops once the area's last column is covered; later records lie beyond it.
    if (next > area.last.column) return runs;
  }
  if (next <= area.last.column) runs.push_back({next, area.last.column, 0});
  return runs;
}

}  // namespace

std::uint32_t Sheet::EmptyCellStyle(CellRef cell) const {
  // A formatted row's style wins over the column's, the same precedence EmptyCellStyles applies.
  if (const RowInfo* row = FindRow(cell.row); row && row->customFormat) return row->style;
  if (const ColumnInfo* column = FindColumn(cell.column)) return column->style;
  return 0;
}

std::vector<const Cell*> Sheet::StoredCells(const CellRange& area) const {
  std::vector<const Cell*> stored;
  // A single cell goes through Find, which can answer from the remembered hit without a search.
  if (area.first == area.last) {
    if (const Cell* cell = cells.Find(area.first.row, area.first.column)) stored.push_back(cell);
    return stored;
  }
  for (const Cell& cell : cells.Rows(area.first.row, area.last.row))
    if (area.Contains({cell.row, cell.column})) stored.push_back(&cell);
  return stored;
}

std::vector<std::uint32_t> Sheet::EmptyCellStyles(const CellRange& area) const {
  // Kept in 64 bits: the whole sheet is 16384 × 1048576 = 2^34 cells, past 32 bits.
  const std::uint64_t width = area.last.column - area.first.column + 1;
  const std::vector<const Cell*> stored = StoredCells(area);
  const std::uint64_t height = area.last.row - area.first.row + 1;
  std::vector<std::uint32_t> styles;
  // Every cell is stored, so none shows a row or column style.
  if (stored.size() == width * height) return styles;
  std::uint64_t formattedRows = 0;
  auto row = std::lower_bound(rows.begin(), rows.end(), area.first.row,
                              [](const RowInfo& info, std::uint32_t r) { return info.row < r; });
  for (; row != rows.end() && row->row <= area.last.row; ++row) {
    if (!row->customFormat) continue;
    ++formattedRows;
    // The stored cells are in row order: those of this row are one stretch.
    const auto from = std::partition_point(stored.begin(), stored.end(), [&](const Cell* c) { return c->row < row->row; });
    const auto to = std::partition_point(from, stored.end(), [&](const Cell* c) { return c->row == row->row; });
    // Fewer stored cells than the area's width means some cell of this row is unstored and shows
    // the row's style.
    if (static_cast<std::uint64_t>(to - from) < width) AddOnce(styles, row->style);
  }
  // Rows with no record, or one without customFormat, take column styles.
  const std::uint64_t plainRows = height - formattedRows;
  if (plainRows == 0) return styles;
  for (const ColumnRun& run : ColumnRuns(*this, area)) {
    // Counts stored cells in the run that lie on plain rows; Formatted costs one row search per
    // cell.
    const auto inRun = std::count_if(stored.begin(), stored.end(), [&](const Cell* c) {
      return c->column >= run.first && c->column <= run.last && !Formatted(*this, c->row);
    });
    // For area A1:B2 with no records and one stored cell: plainRows is 2, the run is {1,2,0}, and
    // 1 < 2 × 2, so style 0 is added.
    if (static_cast<std::uint64_t>(inRun) < plainRows * (run.last - run.first + 1)) AddOnce(styles, run.style);
  }
  return styles;
}

namespace {

// A visitor over CellValue; each overload sets the kind and the matching union member.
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
    // The index is the size before the push, which is the new entry's position; every string put
    // adds an entry, even for a repeated text.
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
  // Checked before Obtain, which would insert the cell and make it look existing.
  const bool existed = target.cells.Find(ref.row, ref.column) != nullptr;
  // The inherited style is worked out only for a new cell; an existing cell keeps its own.
  const std::uint32_t style = existed ? 0 : target.EmptyCellStyle(ref);
  Cell& cell = target.cells.Obtain(ref.row, ref.column);
  if (!existed) cell.style = style;
  // The cell no longer refers to a formula.
  cell.formula = kNoIndex;
  // The inline flag goes because the text now lives in `strings`; kCellPut marks the cell, and
  // other flags stay.
  cell.flags = static_cast<std::uint8_t>((cell.flags & ~kCellInlineString) | kCellPut);
  std::visit(ValueSetter{*this, cell}, value);
  target.changed = true;
}

CellValue Workbook::ValueAt(std::uint32_t sheet, CellRef ref) const {
  // The sheet index is not checked here.
  const Cell* cell = sheets[sheet].cells.Find(ref.row, ref.column);
  if (!cell) return std::monostate{};
  switch (cell->kind) {
    case CellKind::Number: return cell->number;
    // Only the text is returned; the runs' fonts are dropped.
    case CellKind::String: return strings[cell->string].text;
    case CellKind::Boolean: return cell->boolean;
    case CellKind::Error: return cell->error;
    case CellKind::Empty: break;
  }
  // Also reached for an Empty kind, so a stored empty cell reads the same as an unstored one.
  return std::monostate{};
}

}  // namespace plat::xl
