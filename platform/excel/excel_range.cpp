// The Range class: its areas, cells, values, texts, geometry, merges, names
// and the selection.
#include "platform/excel/excel_range_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/process_proxy.h"
#include "platform/com/variant.h"
#include "platform/core/textconv.h"
#include "platform/excel/builtin_number_formats.h"
#include "platform/excel/cell_reference.h"
#include "platform/excel/cell_value.h"
#include "platform/excel/column_geometry.h"
#include "platform/excel/excel_cell_text.h"
#include "platform/excel/excel_errors.h"
#include "platform/excel/excel_format_conditions.h"
#include "platform/excel/excel_range_format.h"
#include "platform/excel/excel_session.h"
#include "platform/excel/formula_tokens.h"
#include "platform/excel/number_format.h"

namespace plat {
namespace {

// {5E0B7C21-3A4D-4F6E-8B9A-0C1D2E3F4A5B}: asked only within the platform, to
// find the Range behind an argument.
constexpr IID kIidRangeObject = {0x5E0B7C21, 0x3A4D, 0x4F6E, {0x8B, 0x9A, 0x0C, 0x1D, 0x2E, 0x3F, 0x4A, 0x5B}};
// The xl values are the Excel constants Find compares its arguments with; the kFind values are the
// positions of Find's arguments.
constexpr LONG xlWhole = 1;
constexpr std::size_t kFindWhat = 0;
constexpr std::size_t kFindLookAt = 3;
constexpr std::size_t kFindSearchOrder = 4;
constexpr std::size_t kFindSearchDirection = 5;
constexpr LONG xlByRows = 1;
constexpr LONG xlByColumns = 2;
constexpr LONG xlNext = 1;
constexpr LONG xlPrevious = 2;

// Excel's search pattern: '*' any characters, '?' one, '~' takes the next
// character as it is.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
  // An empty pattern matches only the empty text.
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    // A '*' tries every length it could take, from none up to the rest of the text; "a*c" against
    // "abc" matches once '*' takes "b".
    for (std::size_t skip = 0; skip <= text.size(); ++skip)
      if (WildcardMatch(pattern.substr(1), text.substr(skip))) return true;
    return false;
  }
  std::size_t width = 1;
  bool any = pattern[0] == '?';
  // A '~' before another character compares that character literally and consumes two pattern
  // characters, so "~?" matches only "?"; a trailing lone '~' is compared as itself.
  if (pattern[0] == '~' && pattern.size() > 1) width = 2;
  // Anything but '?' must equal the text's character exactly; any case folding is left to the
  // caller.
  if (text.empty() || (!any && pattern[width - 1] != text[0])) return false;
  return WildcardMatch(pattern.substr(width), text.substr(1));
}
constexpr char kDefaultFontName[] = "Calibri";
constexpr std::uint32_t kGeneralFormat = 0;  // the built-in General
constexpr std::size_t kMaxAddress = 255;
constexpr std::uint32_t kAlphabet = 26;
constexpr std::size_t kColumnLetters = 7;  // any 32-bit column
constexpr std::size_t kRowDigits = 10;     // any 32-bit row

using Unit = RangeView::Unit;

// A custom code in the workbook's styles wins; otherwise the built-in code for the id is used, and
// "General" for an id neither knows.
std::string NumberFormatCode(const xl::Workbook& book, std::uint32_t id) {
  if (const std::string* code = book.styles.CustomCode(id)) return *code;
  return xl::BuiltInNumberFormat(static_cast<int>(id)).value_or("General");
}

xl::SheetDefaults DefaultsOf(const xl::Sheet& sheet) {
  xl::SheetDefaults defaults;
  defaults.defaultColumnWidth = sheet.format.defaultColumnWidth;
  defaults.baseColumnWidth = static_cast<int>(sheet.format.baseColumnWidth);
  defaults.defaultRowHeight = sheet.format.defaultRowHeight;
  return defaults;
}

// The normal style's font fixes the digit width that column widths are measured in; an unnamed
// font counts as Calibri.
int NormalDigitWidth(const xl::Workbook& book) {
  const xl::Font& font = book.styles.fonts[book.styles.normalFont];
  // Views on both sides: a text on one would copy the name per call.
  return xl::MaxDigitWidth(font.name.empty() ? std::string_view(kDefaultFontName) : std::string_view(font.name),
                           font.size);
}

HRESULT ReturnDouble(DispatchCall& call, double value) {
  call.Return(MakeVariantR8(value));
  return S_OK;
}

HRESULT ReturnLong(DispatchCall& call, std::uint64_t value) {
  // Counts are narrowed to LONG, the type a VT_I4 holds.
  call.Return(MakeVariantI4(static_cast<LONG>(value)));
  return S_OK;
}

// A number cell in the built-in General format, as most are: its text and
// value need no code looked up and read.
bool IsGeneralNumber(const xl::Workbook& book, const xl::Cell& cell) {
  const std::uint32_t format = book.styles.cellFormats[cell.style].numberFormat;
  // Both checks matter: id 0 with a custom code registered for it is not taken as General.
  return cell.kind == xl::CellKind::Number && format == kGeneralFormat && !book.styles.CustomCode(format);
}

// `conditional`: the code a conditional format gives the cell instead of its own.
std::string CellText(const xl::Workbook& book, const xl::Cell* cell,
                     const std::optional<std::string>& conditional = std::nullopt) {
  // A missing cell shows nothing.
  if (!cell) return {};
  // A conditional code always goes through the full formatter, even on a General number.
  if (!conditional && IsGeneralNumber(book, *cell)) return xl::GeneralNumberText(cell->number);
  const std::string code =
      conditional ? *conditional : NumberFormatCode(book, book.styles.cellFormats[cell->style].numberFormat);
  switch (cell->kind) {
    case xl::CellKind::Empty: return {};
    case xl::CellKind::String: return StringCellText(book.StringOf(*cell).text, code);
    case xl::CellKind::Boolean: return cell->boolean ? "TRUE" : "FALSE";
    case xl::CellKind::Error: return xl::ErrorLiteral(cell->error);
    case xl::CellKind::Number: break;
  }
  return NumberCellText(cell->number, code, book.date1904);
}

// The room of a number cell's text: its column, or the columns of the merged
// area it starts, in its font. None where the text is not cut to the
// column: shrunk to fit, or turned (it then runs along the row's height).
std::optional<CellRoom> RoomOf(const xl::Workbook& book, const xl::Sheet& sheet, const xl::Cell& cell) {
  const xl::CellFormat& format = book.styles.cellFormats[cell.style];
  if (format.alignment.shrink || format.alignment.textRotation != 0) return std::nullopt;
  const xl::CellRef at{cell.row, cell.column};
  const xl::CellRange* merge = sheet.FindMerge(at);
  // Only the merge's top-left cell gets the merged columns' width; any other cell of a merge keeps
  // its own column.
  const bool starts = merge && merge->first == at;
  const xl::Font& font = book.styles.fonts[format.font];
  const std::string& first = book.styles.fonts[0].name;
  CellRoom room;
  room.widthPoints = ColumnsWidth(book, sheet, cell.column, starts ? merge->last.column : cell.column);
  // The font name is the cell's font, else the workbook's first font, else Calibri.
  room.fontName = !font.name.empty() ? font.name : !first.empty() ? std::string_view(first) : kDefaultFontName;
  room.sizePoints = font.size;
  room.bold = font.bold;
  room.italic = font.italic;
  return room;
}

// What the cell shows in its column (Range.Text): a number as it fits there.
std::string ShownCellText(const xl::Workbook& book, const xl::Sheet& sheet, const xl::Cell* cell,
                          const std::optional<std::string>& conditional) {
  if (!cell || cell->kind != xl::CellKind::Number) return CellText(book, cell, conditional);
  const std::optional<CellRoom> room = RoomOf(book, sheet, *cell);
  if (!room) return CellText(book, cell, conditional);
  const bool general = !conditional && IsGeneralNumber(book, *cell);
  // A plain General number passes an empty code, so no code is looked up; a conditional code wins
  // over the cell's own.
  const std::string code = general       ? std::string()
                           : conditional ? *conditional
                                         : NumberFormatCode(book, book.styles.cellFormats[cell->style].numberFormat);
  return NumberCellText(cell->number, code, book.date1904, *room);
}

// A caller's value as a cell takes it; nothing for a type no cell holds.
// The Range behind an argument; null for anything else.
RangeView* RangeOf(IDispatch* object) {
  // A proxied object is unwrapped to what it proxies; an object that is no proxy is asked
  // directly.
  IUnknown* target = object ? ProxiedObject(object) : nullptr;
  if (!target) target = object;
  void* found = nullptr;
  if (!target || FAILED(target->QueryInterface(kIidRangeObject, &found))) return nullptr;
  // The interface answered for kIidRangeObject is cast back through IDispatch and DispatchObject
  // to a RangeView, so only a RangeView may answer that IID.
  auto* range = static_cast<RangeView*>(static_cast<DispatchObject*>(static_cast<IDispatch*>(found)));
  range->Release();  // the argument holds it
  return range;
}

std::optional<xl::CellRange> CornerArg(const DispatchCall& call, std::size_t i, const SheetPlace& place) {
  // A Range argument gives its first area. A text must resolve, as an address or a name, to
  // exactly one area, so "A1,B2" gives nothing.
  if (RangeView* range = RangeOf(call.Object(i))) return range->First();
  const auto text = call.Text(i);
  if (!text) return std::nullopt;
  const auto areas = AreasOfText(place, *text);
  if (areas.size() != 1) return std::nullopt;
  return areas.front();
}

// Writes "$B$3" (or without the dollars) at `at`; the end of what it wrote.
// The add-in asks each cell's address: no string is built on the way.
char* WriteCorner(char* at, xl::CellRef cell, bool rowAbsolute, bool columnAbsolute) {
  char letters[kColumnLetters];
  std::size_t count = 0;
  // Letters come out last first in bijective base 26. For column 28, (28-1)%26=1 gives 'B', then
  // column (28-1)/26=1 gives 'A'; the loop below writes them back as "AB".
  for (std::uint32_t column = cell.column; column > 0 && count < kColumnLetters; column = (column - 1) / kAlphabet)
    letters[count++] = static_cast<char>('A' + (column - 1) % kAlphabet);
  if (columnAbsolute) *at++ = '$';
  while (count > 0) *at++ = letters[--count];
  if (rowAbsolute) *at++ = '$';
  // The row follows in decimal; kRowDigits leaves room for any 32-bit row.
  return std::to_chars(at, at + kRowDigits, cell.row).ptr;
}

// The longest text of one area: two corners and the colon.
constexpr std::size_t kAreaText = 2 * (1 + kColumnLetters + 1 + kRowDigits) + 1;

char* WriteArea(char* at, const xl::CellRange& area, bool rowAbsolute, bool columnAbsolute) {
  at = WriteCorner(at, area.first, rowAbsolute, columnAbsolute);
  // A one-cell area is written as a single corner, "$B$3" rather than "$B$3:$B$3".
  if (area.first == area.last) return at;
  *at++ = ':';
  return WriteCorner(at, area.last, rowAbsolute, columnAbsolute);
}

std::string StripSheet(const std::string& ref, const xl::Sheet& sheet, bool& otherSheet) {
  // The last '!' separates the sheet, so a quoted sheet name may itself contain '!'.
  const auto bang = ref.rfind('!');
  if (bang == std::string::npos) return ref;
  std::string name = ref.substr(0, bang);
  // A quoted name loses its quotes, and doubled quotes turn single: "'Q1''s'" names Q1's.
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
    name = name.substr(1, name.size() - 2);
    for (std::size_t at = name.find("''"); at != std::string::npos; at = name.find("''", at + 1)) name.erase(at, 1);
  }
  // Sheet names compare without case. otherSheet is only ever set here, never cleared, so the
  // caller starts it false.
  if (!EqualsNoCase(name, sheet.name)) otherSheet = true;
  return ref.substr(bang + 1);
}

// "A1:B2,D4" (each part possibly with "'Sheet'!") as areas; empty when malformed.
std::vector<xl::CellRange> ParseAreas(const std::string& text, const xl::Sheet& sheet) {
  std::vector<xl::CellRange> areas;
  std::size_t start = 0;
  // The text splits at every comma, and the loop ends once start passes the end: "A1:B2,D4" gives
  // "A1:B2" and then "D4". An empty text or a trailing comma hands ParseRangeRef an empty part.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    bool otherSheet = false;
    const std::string part = StripSheet(text.substr(start, end - start), sheet, otherSheet);
    xl::CellRange area;
    // One bad part, or one part naming another sheet, empties the whole result.
    if (otherSheet || xl::ParseRangeRef(part, area) != xl::RefStatus::Ok) return {};
    areas.push_back(area);
    start = end + 1;
  }
  return areas;
}

const xl::DefinedName* FindName(const SheetPlace& place, const std::string& name) {
  const xl::DefinedName* found = nullptr;
  for (const xl::DefinedName& defined : place.book->model->names) {
    if (!EqualsNoCase(defined.name, name)) continue;
    // A name scoped to this sheet wins at once; among workbook-level names of the same text, the
    // last one listed is kept.
    if (defined.sheet == place.sheet) return &defined;  // the sheet's own comes first
    if (!defined.sheet) found = &defined;
  }
  return found;
}

}  // namespace

VARIANT CellVariant(const xl::Workbook& book, const xl::Cell* cell) {
  VARIANT value;
  VariantInit(&value);
  // Null and empty cells both give VT_EMPTY.
  if (!cell) return value;
  switch (cell->kind) {
    case xl::CellKind::Empty: return value;
    case xl::CellKind::String: return MakeVariantBstr(book.StringOf(*cell).text);
    case xl::CellKind::Boolean: return MakeVariantBool(cell->boolean);
    case xl::CellKind::Error:
      value.vt = VT_ERROR;
      // Cell errors become VT_ERROR codes at kCellErrorBase plus the error's number.
      value.scode = xl::kCellErrorBase + static_cast<HRESULT>(cell->error);
      return value;
    case xl::CellKind::Number: break;
  }
  if (IsGeneralNumber(book, *cell)) return MakeVariantR8(cell->number);  // neither a date nor currency
  const auto code = NumberFormatCode(book, book.styles.cellFormats[cell->style].numberFormat);
  // Otherwise the format's class decides the VARIANT type of the number, read with the workbook's
  // 1904 date setting.
  return xl::NumberCellValue(cell->number, xl::ClassifyNumberFormat(code), book.date1904);
}

std::optional<xl::CellValue> PutCellValue(const VARIANT& put) {
  VARIANT plain;
  VariantInit(&plain);
  // VariantCopyInd resolves by-reference values first, so a by-reference BSTR is read as a BSTR.
  if (FAILED(VariantCopyInd(&plain, &put))) return std::nullopt;
  std::optional<xl::CellValue> value;
  // Empty and Null both give an empty cell value.
  if (plain.vt == VT_EMPTY || plain.vt == VT_NULL) value = xl::CellValue{};
  else if (plain.vt == VT_BSTR) value = xl::CellValue{BstrToUtf8(plain.bstrVal)};
  else if (plain.vt == VT_BOOL) value = xl::CellValue{plain.boolVal != VARIANT_FALSE};
  else if (plain.vt == VT_ERROR) value = xl::CellValue{static_cast<xl::CellError>(plain.scode & 0xFFFF)};
  else {
    VARIANT number;
    VariantInit(&number);
    // Every other type is tried as a double; one that does not convert yields nothing, which Value
    // reports as a type mismatch.
    if (SUCCEEDED(VariantChangeType(&number, &plain, 0, VT_R8))) value = xl::CellValue{number.dblVal};
  }
  VariantClear(&plain);
  return value;
}


namespace {

// Column records cover first..last spans while row records cover one row each; these accessors
// give both the same shape for StartsOf and PointsBefore.
std::uint32_t FirstLine(const xl::ColumnInfo& info) { return info.first; }
std::uint32_t LastLine(const xl::ColumnInfo& info) { return info.last; }
std::uint32_t FirstLine(const xl::RowInfo& info) { return info.row; }
std::uint32_t LastLine(const xl::RowInfo& info) { return info.row; }

// The starts of `records` (columns or rows, sorted), kept in `starts` until
// the records or the sizes asked differ: `standard` is a line no record
// lists, `unsized` what else the records' sizes depend on, `size` a line of
// a record.
template <class Info, class Size>
const xl::LineStarts& StartsOf(const std::vector<Info>& records, xl::LineStarts& starts, double standard,
                               double unsized, Size size) {
  // The cached starts are reused while the record count, the standard size and `unsized` are
  // unchanged.
  if (starts.records == records.size() && starts.standard == standard && starts.unsized == unsized) return starts;
  starts = xl::LineStarts{records.size(), standard, unsized, {}, {}};
  starts.before.reserve(records.size());
  starts.sizes.reserve(records.size());
  // Sizes are whole pixels of 0.75 point, so these sums and their
  // differences are exact: the same as adding the lines one by one.
  double total = 0;
  std::uint32_t next = 1;  // the first line not yet counted
  for (const Info& info : records) {
    total += standard * (FirstLine(info) > next ? FirstLine(info) - next : 0);
    starts.before.push_back(total);
    starts.sizes.push_back(size(info));
    total += starts.sizes.back() * (LastLine(info) - FirstLine(info) + 1);
    next = LastLine(info) + 1;
  }
  return starts;
}

// The points of lines 1 to `line` - 1.
template <class Info>
double PointsBefore(const std::vector<Info>& records, const xl::LineStarts& starts, std::uint32_t line) {
  // This finds the last record that starts at or before line - 1.
  const auto after = std::upper_bound(records.begin(), records.end(), line - 1,
                                      [](std::uint32_t l, const Info& info) { return l < FirstLine(info); });
  // With no record before the line, every line is standard.
  if (after == records.begin()) return starts.standard * (line - 1);
  const auto i = static_cast<std::size_t>(after - records.begin()) - 1;
  const Info& info = records[i];
  const std::uint32_t through = std::min(LastLine(info), line - 1);
  return starts.before[i] + starts.sizes[i] * (through - FirstLine(info) + 1) + starts.standard * (line - 1 - through);
}

template <class Info>
double LinesSize(const std::vector<Info>& records, const xl::LineStarts& starts, std::uint32_t first,
                 std::uint32_t last) {
  // An empty span has no size, so first > last gives 0.
  if (first > last) return 0;
  return PointsBefore(records, starts, last + 1) - PointsBefore(records, starts, first);
}

}  // namespace

double ColumnsWidth(const xl::Workbook& book, const xl::Sheet& sheet, std::uint32_t first, std::uint32_t last) {
  const auto defaults = DefaultsOf(sheet);
  const int digit = NormalDigitWidth(book);
  // The standard width is that of an unlisted column; the digit width is the cache's other key, as
  // each record's width depends on it.
  const double standard = xl::ColumnWidthPoints(std::nullopt, false, defaults, digit);
  const auto width = [&](const xl::ColumnInfo& info) {
    return xl::ColumnWidthPoints(info.width, info.hidden, defaults, digit);
  };
  return LinesSize(sheet.columns, StartsOf(sheet.columns, sheet.columnStarts, standard, digit, width), first, last);
}

// A cell's Top asks the rows above it: with the starts it costs a search, not
// a walk over the row records above (every row whose height was set).
double RowsHeight(const xl::Sheet& sheet, std::uint32_t first, std::uint32_t last) {
  const auto defaults = DefaultsOf(sheet);
  // Unlisted rows take the sheet's zeroHeight flag; `unsized`, worked out without it, also keys
  // the cache.
  const double standard = xl::RowHeightPoints(std::nullopt, sheet.format.zeroHeight, defaults);
  const double unsized = xl::RowHeightPoints(std::nullopt, false, defaults);
  const auto height = [&](const xl::RowInfo& info) { return xl::RowHeightPoints(info.height, info.hidden, defaults); };
  return LinesSize(sheet.rows, StartsOf(sheet.rows, sheet.rowStarts, standard, unsized, height), first, last);
}

void AppendAbsoluteAddress(std::string& text, const xl::CellRange& area, bool rowAbsolute, bool columnAbsolute) {
  char written[kAreaText];
  // kAreaText fits any one area, so the text is written on the stack and appended once.
  text.append(written, WriteArea(written, area, rowAbsolute, columnAbsolute));
}

std::vector<xl::CellRange> AreasOfText(const SheetPlace& place, const std::string& text) {
  // An address list is tried first. Only when it fails is the text taken as a defined name, whose
  // formula must itself be an address list on this sheet.
  auto areas = ParseAreas(text, place.Sheet());
  if (!areas.empty()) return areas;
  bool otherSheet = false;
  const std::string bare = StripSheet(text, place.Sheet(), otherSheet);
  // A sheet-qualified text naming another sheet gives nothing.
  if (otherSheet) return {};
  const xl::DefinedName* name = FindName(place, bare);
  return name ? ParseAreas(name->formula, place.Sheet()) : std::vector<xl::CellRange>{};
}

std::string AbsoluteAddress(const xl::CellRange& area, bool rowAbsolute, bool columnAbsolute) {
  std::string text;
  AppendAbsoluteAddress(text, area, rowAbsolute, columnAbsolute);
  return text;
}

xl::CellRange UsedArea(const xl::Sheet& sheet) {
  const auto cells = sheet.cells.All();
  // A sheet with no cells reports A1 as used.
  if (cells.empty()) return {{1, 1}, {1, 1}};
  // The rows come from the first and last cell All() gives, and the columns from a scan of every
  // cell.
  xl::CellRange area{{cells.front().row, cells.front().column}, {cells.back().row, cells.front().column}};
  for (const xl::Cell& cell : cells) {
    area.first.column = std::min<std::uint32_t>(area.first.column, cell.column);
    area.last.column = std::max<std::uint32_t>(area.last.column, cell.column);
  }
  return area;
}

HRESULT SheetRangeMember(DispatchCall& call, const std::shared_ptr<ExcelSession>& session, const SheetPlace& place) {
  std::vector<xl::CellRange> areas;
  // Two arguments give the box around both: Range("C5", "A2") gives A2:C5, and a Range argument
  // adds all of its first area's corners to the box.
  if (call.Has(1)) {
    const auto a = CornerArg(call, 0, place);
    const auto b = CornerArg(call, 1, place);
    if (!a || !b) RaiseExcelError("Worksheet", "Range", ExcelCallKind::Get);
    areas.push_back({{std::min(a->first.row, b->first.row), std::min(a->first.column, b->first.column)},
                     {std::max(a->last.row, b->last.row), std::max(a->last.column, b->last.column)}});
  } else {
    const auto text = call.Text(0);
    if (text) areas = AreasOfText(place, *text);
    // An unreadable or unknown address raises the error Worksheet.Range raises.
    if (areas.empty()) RaiseExcelError("Worksheet", "Range", ExcelCallKind::Get);
  }
  ReturnObject(call, NewRangeView(*session, place, std::move(areas)));
  return S_OK;
}

IDispatch* NewRangeView(ExcelSession& session, SheetPlace place, std::vector<xl::CellRange> areas) {
  // This uses the counting constructor, so views made per call take no atomic reference on the
  // session.
  return new RangeView(session, std::move(place), AreaList(std::span<const xl::CellRange>(areas)));
}

RangeView::RangeView(ExcelSession& session, SheetPlace place, AreaList areas, Unit unit)
    : ExcelObject(Table(), session), place_(std::move(place)), areas_(std::move(areas)), unit_(unit) {}

const xl::TextRunIndex* RangeView::TextIndexOf(const xl::Cell& cell) {
  if (cell.kind != xl::CellKind::String) return nullptr;
  // One index is cached, keyed by the cell's string: another cell with the same string reuses it,
  // and a different string rebuilds it.
  if (!textIndex_ || textIndexString_ != cell.string) {
    textIndex_ = std::make_unique<const xl::TextRunIndex>(Model().StringOf(cell));
    textIndexString_ = cell.string;
  }
  return textIndex_.get();
}

IDispatch* RangeView::Sub(AreaList areas, Unit unit) const {
  // A sub-view shares this view's sheet place and session.
  return new RangeView(Session(), place_, std::move(areas), unit);
}

IDispatch* RangeView::Sub(const xl::CellRange& area) const {
  AreaList areas;
  areas.push_back(area);
  return Sub(std::move(areas));
}

const xl::CellFormat& RangeView::FormatOf(xl::CellRef cell) const {
  const xl::Cell* stored = Sheet().cells.Find(cell.row, cell.column);
  // Unstored cells take the style the sheet gives an empty cell at that place.
  return Model().styles.cellFormats[stored ? stored->style : Sheet().EmptyCellStyle(cell)];
}

const DispatchTable& RangeView::Table() {
  // The table is built once on first use; answering kIidRangeObject is what lets RangeOf recognise
  // a Range argument.
  static const DispatchTable table = [] {
    constexpr WORD get = DISPATCH_PROPERTYGET;
    constexpr WORD getOrCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    DispatchTable t("Range");
    t.Answer(IID_Range).Answer(kIidRangeObject);
    t.Add(excel_dispid::kAddress, "Address", getOrCall, Member<&RangeView::Address>);
    t.Add(excel_dispid::kAreas, "Areas", get, Method(&RangeView::Areas));
    t.Add(excel_dispid::kCount, "Count", get, Member<&RangeView::Count>);
    t.Add(excel_dispid::kRows, "Rows", get, Member<&RangeView::Rows>);
    t.Add(excel_dispid::kColumns, "Columns", get, Member<&RangeView::Columns>);
    t.Add(excel_dispid::kRow, "Row", get, Member<&RangeView::Row>);
    t.Add(excel_dispid::kColumn, "Column", get, Member<&RangeView::Column>);
    t.Add(excel_dispid::kItem, "Item", getOrCall, Member<&RangeView::Item>);
    t.Add(excel_dispid::kCells, "Cells", getOrCall, Member<&RangeView::Cells>);
    t.Add(excel_dispid::kLeft, "Left", get, Member<&RangeView::Left>);
    t.Add(excel_dispid::kTop, "Top", get, Member<&RangeView::Top>);
    t.Add(excel_dispid::kWidth, "Width", get, Member<&RangeView::Width>);
    t.Add(excel_dispid::kHeight, "Height", get, Member<&RangeView::Height>);
    t.Add(excel_dispid::kMergeArea, "MergeArea", get, Member<&RangeView::MergeArea>);
    t.Add(excel_dispid::kMergeCells, "MergeCells", get, Member<&RangeView::MergeCells>);
    t.Add(excel_dispid::kText, "Text", get, Member<&RangeView::Text>);
    t.Add(excel_dispid::kValue, "Value", kGetPut, Member<&RangeView::Value>);
    t.Add(excel_dispid::kComment, "Comment", get, Member<&RangeView::Comment>);
    t.Add(excel_dispid::kName, "Name", get, Member<&RangeView::Name>);
    t.Add(excel_dispid::kSelect, "Select", DISPATCH_METHOD, Member<&RangeView::Select>);
    t.Add(excel_dispid::kActivate, "Activate", DISPATCH_METHOD, Member<&RangeView::Activate>);
    t.Add(excel_dispid::kFind, "Find", DISPATCH_METHOD, Member<&RangeView::Find>);
    // The format and conditional-format members join the same table.
    AddRangeFormatMembers(t);
    AddRangeConditionMembers(t);
    return t;
  }();
  return table;
}

HRESULT RangeView::Address(DispatchCall& call) {
  // Both parts are absolute by default, so Address() gives "$A$1".
  const bool rowAbsolute = call.Bool(0).value_or(true);
  const bool columnAbsolute = call.Bool(1).value_or(true);
  // Written in place and handed out as the BSTR at once.
  char text[kMaxAddress + 1 + kAreaText];
  char* end = text;
  for (const xl::CellRange& area : areas_) {
    char* const before = end;
    if (before != text) *end++ = ',';
    end = WriteArea(end, area, rowAbsolute, columnAbsolute);
    if (static_cast<std::size_t>(end - text) > kMaxAddress) {  // as Excel cuts a long list of areas
      // The area that crossed the limit is dropped, together with its comma.
      end = before;
      break;
    }
  }
  call.Return(MakeVariantBstr(std::string_view(text, static_cast<std::size_t>(end - text))));
  return S_OK;
}

HRESULT RangeView::Areas(DispatchCall& call) {
  // Areas(i) gives a one-area Range. Plain Areas gives a view whose Count and Item work on areas.
  if (call.Has(0)) {
    const auto index = call.Long(0);
    if (!index || *index < 1 || static_cast<std::size_t>(*index) > areas_.size()) return DISP_E_BADINDEX;
    ReturnObject(call, Sub({areas_[static_cast<std::size_t>(*index - 1)]}));
    return S_OK;
  }
  ReturnObject(call, Sub(areas_, Unit::Areas));
  return S_OK;
}

HRESULT RangeView::Count(DispatchCall& call) {
  const xl::CellRange& area = First();
  // Rows and Columns count only the first area; cells are summed over every area.
  if (unit_ == Unit::Areas) return ReturnLong(call, areas_.size());
  if (unit_ == Unit::Rows) return ReturnLong(call, area.last.row - area.first.row + 1);
  if (unit_ == Unit::Columns) return ReturnLong(call, area.last.column - area.first.column + 1);
  std::uint64_t total = 0;
  for (const xl::CellRange& each : areas_) total += CellCount(each);
  return ReturnLong(call, total);
}

HRESULT RangeView::Rows(DispatchCall& call) {
  ReturnObject(call, Sub(areas_, Unit::Rows));
  return S_OK;
}

HRESULT RangeView::Columns(DispatchCall& call) {
  ReturnObject(call, Sub(areas_, Unit::Columns));
  return S_OK;
}

HRESULT RangeView::Row(DispatchCall& call) { return ReturnLong(call, First().first.row); }
HRESULT RangeView::Column(DispatchCall& call) { return ReturnLong(call, First().first.column); }

// Item(row, column) relative to the top left cell; Item(n) counts cells
// along rows (or the rows or columns of Rows and Columns).
HRESULT RangeView::Item(DispatchCall& call) {
  const xl::CellRange& area = First();
  const auto first = call.Long(0);
  // A first index that is not a number is a bad index.
  if (!first) return DISP_E_BADINDEX;
  // On an Areas view, Item(i) picks an area, and any second argument is ignored.
  if (unit_ == Unit::Areas) {
    if (*first < 1 || static_cast<std::size_t>(*first) > areas_.size()) return DISP_E_BADINDEX;
    ReturnObject(call, Sub({areas_[static_cast<std::size_t>(*first - 1)]}));
    return S_OK;
  }
  const std::uint32_t width = area.last.column - area.first.column + 1;
  std::int64_t row = 0, column = 0;
  if (call.Has(1)) {
    const auto second = call.Long(1);
    if (!second) return DISP_E_BADINDEX;
    // Two indexes are offsets from the top left and may fall outside the area: Item(0, 1) is the
    // cell above it.
    row = area.first.row + *first - 1;
    column = area.first.column + *second - 1;
  } else if (unit_ == Unit::Rows || unit_ == Unit::Columns) {
    const bool rows = unit_ == Unit::Rows;
    // On Rows or Columns, Item(n) is the n-th whole row or column of the first area: Item(2) on
    // the rows of B2:D4 is B3:D3.
    const std::int64_t at = (rows ? area.first.row : area.first.column) + *first - 1;
    if (at < 1 || at > (rows ? xl::kMaxRows : xl::kMaxColumns)) RaiseExcelError("Range", "Item", ExcelCallKind::Get);
    const xl::CellRange line = rows ? xl::CellRange{{static_cast<std::uint32_t>(at), area.first.column},
                                                    {static_cast<std::uint32_t>(at), area.last.column}}
                                    : xl::CellRange{{area.first.row, static_cast<std::uint32_t>(at)},
                                                    {area.last.row, static_cast<std::uint32_t>(at)}};
    ReturnObject(call, Sub({line}));
    return S_OK;
  } else {
    // Cells are counted along rows. On B2:D4, whose width is 3, Item(5) is row 2 + 4/3 = 3 and
    // column 2 + 4%3 = 3, so C3.
    row = area.first.row + (*first - 1) / static_cast<std::int64_t>(width);
    column = area.first.column + (*first - 1) % static_cast<std::int64_t>(width);
  }
  // Only positions off the sheet raise, as Range.Item raises.
  if (row < 1 || row > xl::kMaxRows || column < 1 || column > xl::kMaxColumns)
    RaiseExcelError("Range", "Item", ExcelCallKind::Get);
  const xl::CellRef cell{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)};
  ReturnObject(call, Sub(xl::CellRange{cell, cell}));
  return S_OK;
}

HRESULT RangeView::Cells(DispatchCall& call) {
  // Cells(i) and Cells(r, c) are Item; plain Cells is a new view of the same areas with Sub's
  // default unit.
  if (call.Has(0)) return Item(call);
  ReturnObject(call, Sub(areas_));
  return S_OK;
}

HRESULT RangeView::Left(DispatchCall& call) {
  // Left sums the widths of the columns before the first area, so column 1 starts at 0.
  return ReturnDouble(call, First().first.column > 1 ? ColumnsWidth(Model(), Sheet(), 1, First().first.column - 1) : 0);
}
HRESULT RangeView::Top(DispatchCall& call) {
  return ReturnDouble(call, First().first.row > 1 ? RowsHeight(Sheet(), 1, First().first.row - 1) : 0);
}
HRESULT RangeView::Width(DispatchCall& call) {
  return ReturnDouble(call, ColumnsWidth(Model(), Sheet(), First().first.column, First().last.column));
}
HRESULT RangeView::Height(DispatchCall& call) {
  return ReturnDouble(call, RowsHeight(Sheet(), First().first.row, First().last.row));
}

HRESULT RangeView::MergeArea(DispatchCall& call) {
  // Only the first cell of the first area decides.
  const xl::CellRef cell = First().first;
  const xl::CellRange* merge = Sheet().FindMerge(cell);
  ReturnObject(call, Sub(merge ? *merge : xl::CellRange{cell, cell}));
  return S_OK;
}

// True when the range lies within merged cells, false when it touches none,
// VT_NULL when it is part merged.
HRESULT RangeView::MergeCells(DispatchCall& call) {
  const xl::CellRange& area = First();
  // A single cell is merged exactly when some merge holds it.
  if (area.first == area.last) return ReturnBool(call, Sheet().FindMerge(area.first) != nullptr);
  bool inside = false, touches = false;
  for (const xl::CellRange& merge : Sheet().merges) {
    // The area is inside when one merge holds both corners, and touches when any merge overlaps
    // it.
    if (merge.Contains(area.first) && merge.Contains(area.last)) inside = true;
    if (merge.first.row <= area.last.row && merge.last.row >= area.first.row &&
        merge.first.column <= area.last.column && merge.last.column >= area.first.column)
      touches = true;
  }
  if (inside || !touches) return ReturnBool(call, inside);
  return ReturnNull(call);
}

// The cells' common text; VT_NULL when they differ. Cells not stored show "".
HRESULT RangeView::Text(DispatchCall& call) {
  const xl::CellRange& area = First();
  const auto shown = [&](const xl::Cell* cell) {
    // Conditional formats are looked up only for stored cells.
    return ShownCellText(Model(), Sheet(), cell,
                         cell ? ConditionalNumberFormat(Place(), {cell->row, cell->column}) : std::nullopt);
  };
  const std::string text = shown(Sheet().cells.Find(area.first.row, area.first.column));
  // One cell (how an add-in reads a range, cell by cell) is its own text:
  // no need to walk its rows for cells that show another.
  if (area.first == area.last) return ReturnText(call, text);
  std::uint64_t stored = 0;
  // Only stored cells in the area's rows are visited, and those outside its columns are skipped.
  for (const xl::Cell& cell : Sheet().cells.Rows(area.first.row, area.last.row)) {
    if (!area.Contains({cell.row, cell.column})) continue;
    ++stored;
    if (shown(&cell) != text) return ReturnNull(call);
  }
  // Unstored cells show "", so any gap makes a non-empty text differ.
  if (stored < CellCount(area) && !text.empty()) return ReturnNull(call);
  return ReturnText(call, text);
}

HRESULT RangeView::Value(DispatchCall& call) {
  if (!call.IsPut()) {
    // A multi-cell first area reads as a table; only the first area counts.
    if (CellCount(First()) > 1) return ReturnValueTable(call, Model(), Sheet(), First());
    call.Return(CellVariant(Model(), Sheet().cells.Find(First().first.row, First().first.column)));
    return S_OK;
  }
  // Only worksheets take values.
  if (Sheet().kind != xl::SheetKind::Worksheet) RaiseExcelError("Range", "Value", ExcelCallKind::Put);
  // S_FALSE from PutValueTable means it left the put to the single-value path below. Any other
  // result is final, and a success clears savedPut.
  if (const HRESULT table = PutValueTable(*call.PutValue(), Model(), place_.sheet, areas_); table != S_FALSE) {
    if (SUCCEEDED(table)) place_.book->savedPut.reset();
    return table;
  }
  const auto value = PutCellValue(*call.PutValue());
  if (!value) return DISP_E_TYPEMISMATCH;
  // One value is written to every cell of every area.
  for (const xl::CellRange& area : areas_)
    for (std::uint32_t row = area.first.row; row <= area.last.row; ++row)
      for (std::uint32_t column = area.first.column; column <= area.last.column; ++column)
        Model().PutValue(place_.sheet, {row, column}, *value);
  place_.book->savedPut.reset();
  return S_OK;
}

// Find(What, After, LookIn, LookAt, SearchOrder, SearchDirection, ...): the
// search starts after the top left cell (After is not modelled) and wraps
// round, so the top left cell comes last; xlPrevious walks backwards from it,
// which finds the last match in the search order. Empty cells never match.
HRESULT RangeView::Find(DispatchCall& call) {
  const auto what = call.Text(kFindWhat);
  if (!what) RaiseExcelError("Range", "Find", ExcelCallKind::Method);
  // A LookAt other than xlWhole searches for a part: "ab" becomes "*ab*", which matches "cab".
  // Both sides are lowercased in ASCII, so case is ignored.
  const bool whole = call.Long(kFindLookAt).value_or(0) == xlWhole;
  const bool byColumns = call.Long(kFindSearchOrder).value_or(xlByRows) == xlByColumns;
  const bool previous = call.Long(kFindSearchDirection).value_or(xlNext) == xlPrevious;
  const std::string pattern = whole ? ToLowerAscii(*what) : "*" + ToLowerAscii(*what) + "*";
  const xl::CellRange& area = First();
  // The key orders cells by row then column, or by column then row for xlByColumns.
  const auto key = [&](const xl::Cell& cell) {
    const std::uint32_t row = cell.row, column = cell.column;
    return byColumns ? std::pair{column, row} : std::pair{row, column};
  };
  const xl::Cell* hit = nullptr;
  const xl::Cell* topLeftHit = nullptr;
  for (const xl::Cell& cell : Sheet().cells.All()) {
    if (!area.Contains({cell.row, cell.column})) continue;
    // Cells are compared by their formatted text without conditional formats, and cells with empty
    // text never match.
    const std::string text = ToLowerAscii(CellText(Model(), &cell));
    if (text.empty() || !WildcardMatch(pattern, text)) continue;
    if (cell.row == area.first.row && cell.column == area.first.column) topLeftHit = &cell;
    else if (!hit || (previous ? key(*hit) < key(cell) : key(cell) < key(*hit))) hit = &cell;
  }
  // The top left cell is returned only when no other cell matches.
  if (!hit) hit = topLeftHit;
  if (!hit) {
    // With no match the result is Nothing.
    ReturnObject(call, nullptr);
    return S_OK;
  }
  const xl::CellRef cell{hit->row, hit->column};
  ReturnObject(call, Sub(xl::CellRange{cell, cell}));
  return S_OK;
}

}  // namespace plat
