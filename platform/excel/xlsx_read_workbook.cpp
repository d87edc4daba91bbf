// The workbook part: the sheets in order with their names and states, the
// defined names with their scope, the 1904 date system, whether the book asks
// to be calculated in full on open, and the active tab.
#include <string_view>

#include "platform/core/textconv.h"
#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// The limit is counted in UTF-16 code units after conversion, not in UTF-8 bytes, so a character
// outside the basic plane counts as two and 16 of them (32 units) are refused.
constexpr std::size_t kMaxSheetName = 31;

// Compares the name only with entries already read, so checking each sheet as it arrives catches
// every duplicate pair exactly once, through EqualsNoCase.
void CheckSheetName(const std::string& name, const std::vector<SheetEntry>& earlier) {
  if (name.empty() || Utf8ToUtf16(name).size() > kMaxSheetName)
    ThrowDamaged("the sheet name \"" + name + "\" is empty or longer than 31 characters");
  for (const SheetEntry& entry : earlier)
    if (EqualsNoCase(entry.name, name)) ThrowDamaged("two sheets are named \"" + name + "\"");
}

// Children of sheets other than "sheet" are skipped; the order kept here is the sheet index that
// localSheetId and activeTab refer to.
std::vector<SheetEntry> ReadSheetEntries(const pugi::xml_node& sheets) {
  std::vector<SheetEntry> entries;
  for (pugi::xml_node node : sheets.children()) {
    if (!Is(node, "sheet")) continue;
    SheetEntry entry;
    entry.name = Text(node, "name");
    // Checked before the entry is pushed, so it is never compared with itself.
    CheckSheetName(entry.name, entries);
    entry.state = ValueOfName(kSheetStateNames, Text(node, "state"), SheetState::Visible, "sheet state");
    entry.sheetId = UInt(node, "sheetId", 0);
    entry.relationship = Text(node, "id");
    if (entry.relationship.empty()) ThrowDamaged("the sheet \"" + entry.name + "\" has no relationship");
    entries.push_back(std::move(entry));
  }
  // Refusing an empty list guarantees a count of at least one, so an activeTab of 0 always passes
  // the check in ReadWorkbookPart.
  if (entries.empty()) ThrowDamaged("the workbook has no sheets");
  return entries;
}

std::vector<DefinedName> ReadDefinedNames(const pugi::xml_node& names, std::size_t sheetCount) {
  std::vector<DefinedName> out;
  for (pugi::xml_node node : names.children()) {
    if (!Is(node, "definedName")) continue;
    DefinedName name;
    name.name = Text(node, "name");
    if (name.name.empty()) ThrowDamaged("a defined name has no name");
    name.formula = ElementText(node);
    name.sheet = OptUInt(node, "localSheetId");
    // A present localSheetId must name a read sheet: with 3 sheets, 0 to 2 pass and 3 is refused.
    // An absent one leaves the name book-wide.
    if (name.sheet) RequireIndex(*name.sheet, sheetCount, "sheet of a defined name");
    name.hidden = Bool(node, "hidden", false);
    out.push_back(std::move(name));
  }
  return out;
}

}  // namespace

// Sheets are read first because their count bounds both the active tab and the defined names read
// after them.
std::vector<SheetEntry> ReadWorkbookPart(const std::string& bytes, const std::string& part, Workbook& book) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const pugi::xml_node root = Root(doc, "workbook", part);
  std::vector<SheetEntry> entries = ReadSheetEntries(Child(root, "sheets"));
  book.date1904 = Bool(Child(root, "workbookPr"), "date1904", false);
  book.fullCalcOnLoad = Bool(Child(root, "calcPr"), "fullCalcOnLoad", false);
  book.activeSheet = UInt(Child(Child(root, "bookViews"), "workbookView"), "activeTab", 0);
  RequireIndex(book.activeSheet, entries.size(), "active sheet");
  book.names = ReadDefinedNames(Child(root, "definedNames"), entries.size());
  return entries;
}

}  // namespace plat::xl::detail
