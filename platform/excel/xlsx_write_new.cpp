// The whole package of a book made by Workbooks.Add: content types, the
// package and workbook relationships, the workbook, styles, one part per
// sheet and the shared strings.
#include <algorithm>
#include <utility>

#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_write_parts.h"
#include "platform/excel/xlsx_writer.h"

namespace plat::xl {
namespace detail {
namespace {

constexpr char kContentTypesNamespace[] = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr char kContentTypeBase[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
// Fixed part names for a new book; the workbook relationships refer to them relative to xl/.
constexpr char kStylesPart[] = "xl/styles.xml";
constexpr char kSharedStringsPart[] = "xl/sharedStrings.xml";

// Part names in content types are absolute, so "xl/styles.xml" is written as "/xl/styles.xml".
void AddOverride(pugi::xml_node types, const std::string& part, const std::string& type) {
  pugi::xml_node node = types.append_child("Override");
  node.append_attribute("PartName") = ("/" + part).c_str();
  node.append_attribute("ContentType") = type.c_str();
}

// The Type is the shared base plus the kind, e.g. the base followed by "styles".
void AddRelationship(pugi::xml_node rels, const std::string& id, const std::string& kind, const std::string& target) {
  pugi::xml_node rel = rels.append_child("Relationship");
  rel.append_attribute("Id") = id.c_str();
  rel.append_attribute("Type") = (std::string(kRelationshipTypeBase) + kind).c_str();
  rel.append_attribute("Target") = target.c_str();
}

// The two Default entries type every .rels and .xml part, and each Override narrows one part.
// `strings` must match whether the shared strings part is actually written.
std::string ContentTypes(const Workbook& book, bool strings) {
  pugi::xml_document doc;
  pugi::xml_node types = StartDocument(doc, "Types", kContentTypesNamespace);
  const std::pair<const char*, const char*> defaults[] = {
      {"rels", "application/vnd.openxmlformats-package.relationships+xml"}, {"xml", "application/xml"}};
  for (const auto& [extension, type] : defaults) {
    pugi::xml_node node = types.append_child("Default");
    node.append_attribute("Extension") = extension;
    node.append_attribute("ContentType") = type;
  }
  AddOverride(types, kNewWorkbookPart, std::string(kContentTypeBase) + "sheet.main+xml");
  AddOverride(types, kStylesPart, std::string(kContentTypeBase) + "styles+xml");
  // Uses NewSheetPart, the same names WriteNewPackage gives the sheet parts, so each override
  // matches a written part.
  for (std::size_t i = 0; i < book.sheets.size(); ++i)
    AddOverride(types, NewSheetPart(i), std::string(kContentTypeBase) + "worksheet+xml");
  if (strings) AddOverride(types, kSharedStringsPart, kSharedStringsContentType);
  return XmlText(doc);
}

// Ids are numbered rId1, rId2, ... in the order given. WorkbookXml's r:id "rId(i+1)" relies on the
// worksheets being the first targets, in sheet order.
std::string Relationships(const std::vector<std::pair<std::string, std::string>>& targets) {
  pugi::xml_document doc;
  pugi::xml_node rels = StartDocument(doc, "Relationships", kRelationshipsNamespace);
  for (std::size_t i = 0; i < targets.size(); ++i)
    AddRelationship(rels, "rId" + std::to_string(i + 1), targets[i].first, targets[i].second);
  return XmlText(doc);
}

std::string WorkbookXml(const Workbook& book) {
  pugi::xml_document doc;
  pugi::xml_node root = StartDocument(doc, "workbook", kMainNamespace);
  root.append_attribute("xmlns:r") = kOfficeRelationshipsNamespace;
  // workbookPr is written only for the 1904 system; the reader defaults date1904 to false when it
  // is absent.
  if (book.date1904) root.append_child("workbookPr").append_attribute("date1904") = 1;
  // activeTab is always written, even when it is 0.
  root.append_child("bookViews").append_child("workbookView").append_attribute("activeTab") = book.activeSheet;
  pugi::xml_node sheets = root.append_child("sheets");
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    const Sheet& sheet = book.sheets[i];
    pugi::xml_node node = sheets.append_child("sheet");
    node.append_attribute("name") = sheet.name.c_str();
    node.append_attribute("sheetId") = sheet.sheetId;
    // A visible sheet omits state, which the reader takes as Visible.
    if (sheet.state != SheetState::Visible)
      node.append_attribute("state") = std::string(NameOfValue(kSheetStateNames, sheet.state)).c_str();
    node.append_attribute("r:id") = ("rId" + std::to_string(i + 1)).c_str();
  }
  if (!book.names.empty()) {
    pugi::xml_node names = root.append_child("definedNames");
    for (const DefinedName& name : book.names) {
      pugi::xml_node node = names.append_child("definedName");
      node.append_attribute("name") = name.name.c_str();
      // Only sheet-scoped names carry localSheetId; a book-wide name omits it.
      if (name.sheet) node.append_attribute("localSheetId") = *name.sheet;
      if (name.hidden) node.append_attribute("hidden") = 1;
      node.text() = name.formula.c_str();
    }
  }
  return XmlText(doc);
}

void WriteColumns(pugi::xml_node root, const Sheet& sheet) {
  // No cols element is written when there are no column entries; width and style are written only
  // when set.
  if (sheet.columns.empty()) return;
  pugi::xml_node cols = root.append_child("cols");
  for (const ColumnInfo& info : sheet.columns) {
    pugi::xml_node col = cols.append_child("col");
    col.append_attribute("min") = info.first;
    col.append_attribute("max") = info.last;
    if (info.width) col.append_attribute("width") = NumberText(*info.width).c_str();
    if (info.style) col.append_attribute("style") = info.style;
    if (info.hidden) col.append_attribute("hidden") = 1;
    if (info.customWidth) col.append_attribute("customWidth") = 1;
  }
}

void WriteRowAttributes(pugi::xml_node row, const RowInfo* info) {
  if (!info) return;
  if (info->style) row.append_attribute("s") = info->style;
  if (info->customFormat) row.append_attribute("customFormat") = 1;
  if (info->height) row.append_attribute("ht") = NumberText(*info->height).c_str();
  if (info->hidden) row.append_attribute("hidden") = 1;
  if (info->customHeight) row.append_attribute("customHeight") = 1;
}

void WriteSheetData(pugi::xml_node root, const Sheet& sheet, const Workbook& book, SharedStringAppender& strings) {
  pugi::xml_node data = root.append_child("sheetData");
  pugi::xml_node row;
  std::uint32_t current = 0;
  // A new row element starts whenever the row changes, so each row's cells must come together from
  // All(). Rows without cells get no element, and their RowInfo is not written.
  for (const Cell& cell : sheet.cells.All()) {
    if (cell.row != current) {
      current = cell.row;
      row = data.append_child("row");
      row.append_attribute("r") = current;
      WriteRowAttributes(row, sheet.FindRow(current));
    }
    pugi::xml_node c = row.append_child("c");
    c.append_attribute("r") = FormatCellRef({cell.row, cell.column}).c_str();
    // A style of 0 is left out.
    if (cell.style) c.append_attribute("s") = cell.style;
    WriteCellValue(c, cell, book, strings);
  }
}

std::string SheetXml(const Workbook& book, std::size_t index, SharedStringAppender& strings) {
  const Sheet& sheet = book.sheets[index];
  pugi::xml_document doc;
  pugi::xml_node root = StartDocument(doc, "worksheet", kMainNamespace);
  root.append_attribute("xmlns:r") = kOfficeRelationshipsNamespace;
  pugi::xml_node view = root.append_child("sheetViews").append_child("sheetView");
  // workbookViewId 0 refers to the single workbookView that WorkbookXml writes.
  if (index == book.activeSheet) view.append_attribute("tabSelected") = 1;
  view.append_attribute("workbookViewId") = 0;
  root.append_child("sheetFormatPr").append_attribute("defaultRowHeight") =
      NumberText(sheet.format.defaultRowHeight).c_str();
  WriteColumns(root, sheet);
  WriteSheetData(root, sheet, book, strings);
  if (!sheet.merges.empty()) {
    pugi::xml_node merges = root.append_child("mergeCells");
    for (const CellRange& range : sheet.merges)
      merges.append_child("mergeCell").append_attribute("ref") = FormatRangeRef(range).c_str();
  }
  return XmlText(doc);
}

std::string SharedStringsXml(const SharedStringAppender& strings) {
  pugi::xml_document doc;
  pugi::xml_node root = StartDocument(doc, "sst", kMainNamespace);
  // count and uniqueCount are both the number of strings added, one si element per added text.
  root.append_attribute("count") = strings.Added().size();
  root.append_attribute("uniqueCount") = strings.Added().size();
  for (const RichText* text : strings.Added()) WriteRichText(root.append_child("si"), *text);
  return XmlText(doc);
}

}  // namespace

// One-based names: sheet 0 becomes "xl/worksheets/sheet1.xml".
std::string NewSheetPart(std::size_t sheet) { return "xl/worksheets/sheet" + std::to_string(sheet + 1) + ".xml"; }

std::vector<std::uint8_t> WriteNewPackage(const Workbook& book) {
  SharedStringAppender strings(0);
  std::vector<std::string> sheets;
  std::vector<std::pair<std::string, std::string>> targets;
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    // Sheets are written first because SheetXml adds their strings to the appender; only once
    // every sheet is done is it known whether a shared strings part is needed.
    sheets.push_back(SheetXml(book, i, strings));
    // substr(3) drops "xl/", giving "worksheets/sheet1.xml" relative to the workbook part.
    targets.emplace_back("worksheet", NewSheetPart(i).substr(3));  // relative to xl/
  }
  targets.emplace_back("styles", "styles.xml");
  const bool hasStrings = !strings.Added().empty();
  // The shared strings target comes after styles, so the worksheet ids stay rId1 to rIdN.
  if (hasStrings) targets.emplace_back("sharedStrings", "sharedStrings.xml");
  pugi::xml_document styles;
  WriteStyles(styles, book.styles);
  // In the order the spreadsheet itself writes them: content types first.
  std::vector<PackagePart> parts = {
      {kContentTypesPart, ContentTypes(book, hasStrings)},
      {"_rels/.rels", Relationships({{"officeDocument", kNewWorkbookPart}})},
      {kNewWorkbookPart, WorkbookXml(book)},
      {"xl/_rels/workbook.xml.rels", Relationships(targets)},
      {kStylesPart, XmlText(styles)}};
  // Sheet parts follow the five fixed parts and are moved rather than copied.
  for (std::size_t i = 0; i < sheets.size(); ++i) parts.push_back({NewSheetPart(i), std::move(sheets[i])});
  if (hasStrings) parts.push_back({kSharedStringsPart, SharedStringsXml(strings)});
  return WritePackageParts(parts);
}

}  // namespace detail

// A count of 0 is raised to 1. Sheets are named Sheet1, Sheet2, ... with sheetId equal to the same
// number, and the first is marked tabSelected.
std::unique_ptr<Workbook> NewWorkbook(std::uint32_t sheetCount) {
  sheetCount = std::max<std::uint32_t>(sheetCount, 1);  // a workbook always has a sheet
  auto book = std::make_unique<Workbook>();
  detail::AddDefaultStyles(book->styles);
  book->theme = DefaultTheme();
  for (std::uint32_t i = 1; i <= sheetCount; ++i) {
    Sheet& sheet = book->sheets.emplace_back();
    sheet.name = "Sheet" + std::to_string(i);
    sheet.sheetId = i;
  }
  if (!book->sheets.empty()) book->sheets.front().view.tabSelected = true;
  return book;
}

}  // namespace plat::xl
