// A worksheet part: its cells (values, formulas, styles), the formats of rows,
// and the parts it refers to (comments, their legacy drawing, the drawing).
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_read_limits.h"
#include "platform/excel/xlsx_sheet_rows.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

constexpr double kMaxRowHeight = 409.5;
// Rows parsed at a time: a piece's tree is some ten times its bytes.
constexpr std::size_t kRowPieceBytes = 64 * 1024;

// Where the reader is within sheetData: rows and cells may leave out their
// reference, which then follows the previous one.
struct Cursor {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
};

// Counts `count` more cells (or runs of a cell's text) against the book's limit.
void HoldCells(ReadContext& context, std::uint64_t count) {
  const std::uint64_t limit = ActiveXlsxReadLimits().cells;
  context.cells += count;
  if (context.cells > limit)
    throw XlsxError(XlsxErrorKind::TooLarge,
                    "the workbook holds more cells than the limit of " + std::to_string(limit));
}

std::uint32_t AddString(Workbook& book, RichText text) {
  book.strings.push_back(std::move(text));
  return static_cast<std::uint32_t>(book.strings.size() - 1);
}

std::uint32_t ReadFormula(const pugi::xml_node& f, Sheet& sheet) {
  Formula formula;
  formula.text = ElementText(f);
  const std::string kind = Text(f, "t", "normal");
  if (kind == "shared") formula.kind = FormulaKind::Shared;
  else if (kind == "array") formula.kind = FormulaKind::Array;
  else if (kind == "dataTable") formula.kind = FormulaKind::DataTable;
  else if (kind != "normal") ThrowDamaged("unknown formula type \"" + kind + "\"");
  formula.reference = Text(f, "ref");
  formula.sharedIndex = UInt(f, "si", kNoIndex);
  sheet.formulas.push_back(std::move(formula));
  return static_cast<std::uint32_t>(sheet.formulas.size() - 1);
}

// A cell named in an error, its text made only when one is thrown.
struct CellPlace {
  const std::string& sheet;
  CellRef ref;
  std::string Text() const { return sheet + "!" + FormatCellRef(ref); }
};

// The value by the cell's type; a formula's text result ("str") and an ISO
// date ("d", which the spreadsheet itself never writes) are kept as texts.
void ReadValue(const pugi::xml_node& c, std::string_view type, ReadContext& context, Cell& cell,
               const CellPlace& where) {
  if (type == "inlineStr") {
    cell.kind = CellKind::String;
    cell.flags |= kCellInlineString;
    RichText text = ReadRichText(Child(c, "is"));
    HoldCells(context, text.runs.size());
    cell.string = AddString(context.book, std::move(text));
    return;
  }
  const pugi::xml_node v = Child(c, "v");
  if (!v) return;
  const std::string_view text = ElementTextView(v);
  if (type.empty() || type == "n") {
    // Writers that do not calculate leave a formula's value empty (<v></v>):
    // no value, which the calculation on open then gives.
    if (text.empty()) return;
    const std::optional<double> number = ParseReal(text);
    if (!number) ThrowDamaged("the cell " + where.Text() + " holds no number");
    cell.kind = CellKind::Number;
    cell.number = *number;
  } else if (type == "s") {
    const std::optional<std::int64_t> index = ParseInt(text);
    if (!index || *index < 0) ThrowDamaged("the cell " + where.Text() + " holds no string index");
    RequireIndex(static_cast<std::uint64_t>(*index), context.sharedStringCount, "shared string");
    cell.kind = CellKind::String;
    cell.string = static_cast<std::uint32_t>(*index);
  } else if (type == "str" || type == "d") {
    cell.kind = CellKind::String;
    cell.string = AddString(context.book, RichText{DecodeEscapedText(text), {}});
  } else if (type == "b") {
    if (text != "0" && text != "1") ThrowDamaged("the cell " + where.Text() + " holds no boolean");
    cell.kind = CellKind::Boolean;
    cell.boolean = text == "1";
  } else if (type == "e") {
    cell.kind = CellKind::Error;
    cell.error = ValueOfName(kErrorNames, text, "error value");
  } else {
    ThrowDamaged("the cell " + where.Text() + " has an unknown type \"" + std::string(type) + "\"");
  }
}

void ReadCell(const pugi::xml_node& c, Cursor& cursor, ReadContext& context, Sheet& sheet) {
  HoldCells(context, 1);
  CellRef ref{cursor.row, cursor.column + 1};
  if (pugi::xml_attribute r = Attr(c, "r"); r && ParseCellRef(r.value(), ref) != RefStatus::Ok)
    RequireCellRef(r.value(), "a cell of " + sheet.name);  // throws, naming the sheet
  if (ref.row != cursor.row) ThrowDamaged("the cell " + FormatCellRef(ref) + " is outside its row");
  if (ref.column > kMaxColumns) ThrowDamaged("a cell of " + sheet.name + " is past XFD1048576");
  cursor.column = ref.column;
  Cell cell;
  cell.row = ref.row;
  cell.column = static_cast<std::uint16_t>(ref.column);
  cell.style = UInt(c, "s", 0);
  RequireIndex(cell.style, context.book.styles.cellFormats.size(), "cell format");
  if (pugi::xml_node f = Child(c, "f")) cell.formula = ReadFormula(f, sheet);
  ReadValue(c, TextView(c, "t"), context, cell, CellPlace{sheet.name, ref});
  sheet.cells.Append(cell);
}

void ReadRowInfo(const pugi::xml_node& row, std::uint32_t number, const Styles& styles, Sheet& sheet) {
  RowInfo info;
  info.row = number;
  info.height = OptReal(row, "ht");
  if (info.height && (*info.height < 0.0 || *info.height > kMaxRowHeight))
    ThrowDamaged("the height of row " + std::to_string(number) + " is outside 0..409.5");
  info.customHeight = Bool(row, "customHeight", false);
  info.hidden = Bool(row, "hidden", false);
  info.customFormat = Bool(row, "customFormat", false);
  info.collapsed = Bool(row, "collapsed", false);
  info.outlineLevel = static_cast<std::uint8_t>(UInt(row, "outlineLevel", 0, kMaxOutlineLevel));
  info.style = UInt(row, "s", 0);
  RequireIndex(info.style, styles.cellFormats.size(), "row format");
  const bool plain = !info.height && !info.hidden && !info.customFormat && !info.collapsed && info.outlineLevel == 0;
  if (plain) return;
  if (!sheet.rows.empty() && sheet.rows.back().row >= number) ThrowDamaged("the rows of " + sheet.name + " are out of order");
  sheet.rows.push_back(info);
}

// The rows among `parent`'s children (sheetData, or a piece of its content).
void ReadRows(const pugi::xml_node& parent, Cursor& cursor, ReadContext& context, Sheet& sheet) {
  for (pugi::xml_node row : parent.children()) {
    if (!Is(row, "row")) continue;
    cursor.row = UInt(row, "r", cursor.row + 1);
    if (cursor.row == 0 || cursor.row > kMaxRows) ThrowDamaged("a row of " + sheet.name + " is past XFD1048576");
    cursor.column = 0;
    ReadRowInfo(row, cursor.row, context.book.styles, sheet);
    for (pugi::xml_node c : row.children())
      if (Is(c, "c")) ReadCell(c, cursor, context, sheet);
  }
}

void FinishCells(Sheet& sheet) {
  if (!sheet.cells.Finish()) ThrowDamaged("a cell of " + sheet.name + " is given twice");
}

void ReadSheetData(const pugi::xml_node& data, ReadContext& context, Sheet& sheet) {
  Cursor cursor;
  ReadRows(data, cursor, context, sheet);
  FinishCells(sheet);
}

// The content of the first sheetData, a piece of rows at a time: only one
// piece's tree is held.
void ReadSheetDataInPieces(std::string_view xml, const SheetRows& rows, const std::string& part,
                           ReadContext& context, Sheet& sheet) {
  Cursor cursor;
  pugi::xml_document piece;
  std::size_t begin = rows.begin;
  for (const std::size_t end : rows.pieces) {
    ParseXmlPiece(piece, xml.substr(begin, end - begin), begin, part);
    ReadRows(piece, cursor, context, sheet);
    begin = end;
  }
  FinishCells(sheet);
}

void ReadSheetFormat(const pugi::xml_node& node, SheetFormat& format) {
  format.defaultColumnWidth = OptReal(node, "defaultColWidth");
  format.baseColumnWidth = static_cast<double>(UInt(node, "baseColWidth", 8, 255));
  format.defaultRowHeight = Real(node, "defaultRowHeight", format.defaultRowHeight);
  if (format.defaultRowHeight < 0.0 || format.defaultRowHeight > kMaxRowHeight)
    ThrowDamaged("the default row height is outside 0..409.5");
  format.customHeight = Bool(node, "customHeight", false);
  format.zeroHeight = Bool(node, "zeroHeight", false);
}

const Relationship& RequireRelationship(const std::vector<Relationship>& rels, const pugi::xml_node& node,
                                        const std::string& part) {
  const Relationship* rel = FindById(rels, Text(node, "id"));
  if (!rel || rel->external) ThrowDamaged("the part " + part + " refers to a relationship it does not have");
  return *rel;
}

void ReadSheetParts(ReadContext& context, const pugi::xml_node& root, const std::string& part, Sheet& sheet) {
  const std::vector<Relationship> rels = ReadRelationships(context.package, part);
  if (const Relationship* comments = FindByType(rels, "comments"))
    ReadCommentsPart(context.package.Read(comments->target), comments->target, sheet);
  if (pugi::xml_node legacy = Child(root, "legacyDrawing"); legacy && !sheet.comments.empty())
    ReadCommentShapes(context.package.Read(RequireRelationship(rels, legacy, part).target), sheet);
  if (pugi::xml_node drawing = Child(root, "drawing"))
    sheet.drawing = ReadDrawingPart(context, RequireRelationship(rels, drawing, part).target);
}

}  // namespace

void ReadWorksheetPart(ReadContext& context, const std::string& part, Sheet& sheet) {
  const std::string bytes = context.package.Read(part);
  // The part without the rows of its first sheetData is parsed whole; those
  // rows are read after it, in pieces. The node limit holds for each parse;
  // the rows' cost is bounded by the cells the book holds (kMaxCells).
  std::optional<SheetRows> rows = FindSheetRows(bytes, kRowPieceBytes);
  pugi::xml_document doc;
  if (rows) ParseXml(doc, bytes.substr(0, rows->begin) + bytes.substr(rows->end), part);
  else ParseXml(doc, bytes, part);
  const pugi::xml_node root = doc.document_element();
  if (!Is(root, "worksheet") && !Is(root, "dialogsheet") && !Is(root, "macrosheet"))
    ThrowDamaged("the part " + part + " is not a worksheet");
  for (pugi::xml_node node : root.children()) {
    const std::string_view name = LocalName(node);
    if (name == "sheetData" && rows) ReadSheetDataInPieces(bytes, *std::exchange(rows, std::nullopt), part, context, sheet);
    else if (name == "sheetData") ReadSheetData(node, context, sheet);
    else if (name == "sheetFormatPr") ReadSheetFormat(node, sheet.format);
    else if (name == "cols") ReadSheetColumns(node, context.book.styles, sheet);
    else if (name == "sheetViews") ReadSheetView(node, sheet);
    else if (name == "mergeCells") ReadMerges(node, sheet);
    else if (name == "conditionalFormatting") ReadConditionalFormat(node, context.book.styles, sheet);
    else if (name == "printOptions") sheet.print = PrintOptions{Bool(node, "gridLines", false), Bool(node, "headings", false)};
  }
  sheet.mergeIndex.Build(sheet.merges);
  ReadSheetParts(context, root, part, sheet);
}

void ReadChartsheetPart(ReadContext& context, const std::string& part, Sheet& sheet) {
  pugi::xml_document doc;
  ParseXml(doc, context.package.Read(part), part);
  const pugi::xml_node root = Root(doc, "chartsheet", part);
  if (pugi::xml_node views = Child(root, "sheetViews")) ReadSheetView(views, sheet);
  const std::vector<Relationship> rels = ReadRelationships(context.package, part);
  if (pugi::xml_node drawing = Child(root, "drawing"))
    sheet.drawing = ReadDrawingPart(context, RequireRelationship(rels, drawing, part).target);
}

}  // namespace plat::xl::detail
