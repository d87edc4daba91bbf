// Cell values in a sheet's XML: the put cells of a read book are rewritten in
// place, keeping every other element and attribute of the part as it was.
#include <charconv>
#include <map>

#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_write_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// The element name with the prefix its parent uses ("x:c" under "x:row").
std::string Qualified(const pugi::xml_node& parent, const char* local) {
  // The prefix is everything up to and including the first colon of the parent's name. An
  // unprefixed parent gives the bare local name.
  const std::string_view name = parent.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string(local) : std::string(name.substr(0, colon + 1)) + local;
}

// Only text that starts or ends with a space, newline or tab gets xml:space="preserve". An empty
// text never does.
bool NeedsPreserve(const std::string& text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\n' ||
                           text.back() == '\n' || text.front() == '\t' || text.back() == '\t');
}

void RemoveChildren(pugi::xml_node c, std::initializer_list<std::string_view> locals) {
  // The next sibling is taken before anything is removed, so the walk goes on from it after the
  // current child is gone.
  for (pugi::xml_node child = c.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    for (std::string_view local : locals)
      if (Is(child, local)) c.remove_child(child);
    child = next;
  }
}

// Rows of sheetData by number; rows and cells without "r" get one, so that
// inserting a row or cell cannot renumber those after it.
std::map<std::uint32_t, pugi::xml_node> IndexRows(pugi::xml_node data) {
  std::map<std::uint32_t, pugi::xml_node> rows;
  std::uint32_t number = 0;
  for (pugi::xml_node row : data.children()) {
    if (!Is(row, "row")) continue;
    // A row without r is numbered one past the row before it: a row 3 followed by an unnumbered
    // row gives 3 and 4. The number is then written into the element.
    number = UInt(row, "r", number + 1);
    if (!Attr(row, "r")) row.append_attribute("r") = number;
    std::uint32_t column = 0;
    for (pugi::xml_node c : row.children()) {
      if (!Is(c, "c")) continue;
      // An unnumbered cell takes the column after the previous cell in its row: after C5 it
      // becomes D5, and the first cell of a row is column 1.
      CellRef ref{number, column + 1};
      if (pugi::xml_attribute r = Attr(c, "r")) ParseCellRef(r.value(), ref);
      else c.append_attribute("r") = FormatCellRef(ref).c_str();
      column = ref.column;
    }
    rows.emplace(number, row);
  }
  return rows;
}

// Returns the existing row element if there is one. Otherwise it inserts a new row before the
// first row with a higher number, or appends it when none is higher. This keeps sheetData in row
// order and the map in step with the document.
pugi::xml_node ObtainRow(pugi::xml_node data, std::map<std::uint32_t, pugi::xml_node>& rows, std::uint32_t number) {
  if (auto it = rows.find(number); it != rows.end()) return it->second;
  auto after = rows.upper_bound(number);
  const std::string name = Qualified(data, "row");
  pugi::xml_node row = after == rows.end() ? data.append_child(name.c_str())
                                           : data.insert_child_before(name.c_str(), after->second);
  row.append_attribute("r") = number;
  rows.emplace(number, row);
  return row;
}

// Returns the cell with the matching column if there is one. Otherwise it inserts a new cell
// before the first cell with a greater column, or appends it, keeping the row in column order.
// This relies on IndexRows having given every cell an r.
pugi::xml_node ObtainCell(pugi::xml_node row, const Cell& cell) {
  for (pugi::xml_node c : row.children()) {
    if (!Is(c, "c")) continue;
    CellRef ref;
    ParseCellRef(Text(c, "r"), ref);
    if (ref.column == cell.column) return c;
    if (ref.column > cell.column) {
      pugi::xml_node added = row.insert_child_before(Qualified(row, "c").c_str(), c);
      added.append_attribute("r") = FormatCellRef({cell.row, cell.column}).c_str();
      return added;
    }
  }
  pugi::xml_node added = row.append_child(Qualified(row, "c").c_str());
  added.append_attribute("r") = FormatCellRef({cell.row, cell.column}).c_str();
  return added;
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute attr = node.attribute(name);
  if (!attr) attr = node.append_attribute(name);
  attr = value;
}

// The part is left alone when it has no dimension element or the sheet holds no cells. The range
// starts inverted (first at the maxima, last at 1,1) so the first cell sets both ends. Cells at B2
// and D7 give "B2:D7".
void UpdateDimension(pugi::xml_node root, const Sheet& sheet) {
  pugi::xml_node dimension = Child(root, "dimension");
  if (!dimension || sheet.cells.Size() == 0) return;
  CellRange range{{kMaxRows, kMaxColumns}, {1, 1}};
  for (const Cell& cell : sheet.cells.All()) {
    range.first = {std::min(range.first.row, cell.row), std::min<std::uint32_t>(range.first.column, cell.column)};
    range.last = {std::max(range.last.row, cell.row), std::max<std::uint32_t>(range.last.column, cell.column)};
  }
  SetAttribute(dimension, "ref", FormatRangeRef(range).c_str());
}

}  // namespace

// Each book string gets its index only once. The first Add assigns next_ and records the text for
// appending; later Adds of the same string return that index. With firstIndex 5, strings 9, 2, 9
// give 5, 6, 5.
std::uint32_t SharedStringAppender::Add(const Workbook& book, std::uint32_t string) {
  auto [it, added] = indexes_.emplace(string, next_);
  if (added) {
    added_.push_back(&book.strings[string]);
    ++next_;
  }
  return it->second;
}

// The text is escaped for control bytes before it is set, while the preserve check looks at the
// unescaped text.
void WriteRichText(pugi::xml_node parent, const RichText& text) {
  const std::string encoded = EncodeEscapedText(text.text);
  pugi::xml_node t = parent.append_child(Qualified(parent, "t").c_str());
  if (NeedsPreserve(text.text)) t.append_attribute("xml:space") = "preserve";
  t.text() = encoded.c_str();
}

// The old value is cleared first: the f, v and is children and the t, cm and vm attributes go. An
// empty cell therefore keeps only its other attributes and children. The new v is prepended so it
// comes before anything the cell still holds.
void WriteCellValue(pugi::xml_node c, const Cell& cell, const Workbook& book, SharedStringAppender& strings) {
  RemoveChildren(c, {"f", "v", "is"});
  for (const char* name : {"t", "cm", "vm"}) c.remove_attribute(name);
  if (cell.kind == CellKind::Empty) return;
  pugi::xml_node v = c.prepend_child(Qualified(c, "v").c_str());
  switch (cell.kind) {
    case CellKind::Number: v.text() = NumberText(cell.number).c_str(); break;
    case CellKind::String:
      // A string cell stores the shared strings index, not the text.
      c.append_attribute("t") = "s";
      v.text() = strings.Add(book, cell.string);
      break;
    case CellKind::Boolean:
      c.append_attribute("t") = "b";
      v.text() = cell.boolean ? "1" : "0";
      break;
    case CellKind::Error:
      c.append_attribute("t") = "e";
      v.text() = std::string(NameOfValue(kErrorNames, cell.error)).c_str();
      break;
    case CellKind::Empty: break;
  }
}

// Only cells flagged kCellPut are written; every other cell in the part keeps its XML as read. A
// part without sheetData throws as damaged. The result is true when any written cell had an f
// child before its value was replaced.
bool UpdateSheetValues(pugi::xml_document& doc, const Sheet& sheet, const Workbook& book,
                       SharedStringAppender& strings) {
  pugi::xml_node root = doc.document_element();
  pugi::xml_node data = Child(root, "sheetData");
  if (!data) ThrowDamaged("the sheet " + sheet.name + " has no cell data to update");
  std::map<std::uint32_t, pugi::xml_node> rows = IndexRows(data);
  bool formulaReplaced = false;
  for (const Cell& cell : sheet.cells.All()) {
    if (!(cell.flags & kCellPut)) continue;
    pugi::xml_node c = ObtainCell(ObtainRow(data, rows, cell.row), cell);
    formulaReplaced = formulaReplaced || Child(c, "f");
    // An existing s attribute is kept. The cell's style is added only when the element has none
    // and the style is not 0.
    if (cell.style != 0 && !Attr(c, "s")) c.append_attribute("s") = cell.style;
    WriteCellValue(c, cell, book, strings);
  }
  // The dimension is recomputed from all of the sheet's cells, not only the put ones.
  UpdateDimension(root, sheet);
  return formulaReplaced;
}

}  // namespace plat::xl::detail
