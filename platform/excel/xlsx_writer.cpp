// Saving: a book read from a package is written as a copy of that package in
// which only the sheets with put values, the shared strings and what refers
// to them are rewritten; a new book is written whole. The file is replaced
// through a temporary file in its folder.
#include "platform/excel/xlsx_writer.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/core/textconv.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_package.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_write_parts.h"
#include "platform/excel/xlsx_xml.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace plat::xl {
namespace detail {

// format_raw writes no indentation or line breaks. The declaration is whatever declaration node
// the document holds, so a part parsed for edit keeps its own.
std::string XmlText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// The declaration comes first, then the root with a default xmlns, so unprefixed children appended
// later are in that namespace.
pugi::xml_node StartDocument(pugi::xml_document& doc, const char* root, const char* ns) {
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  declaration.append_attribute("standalone") = "yes";
  pugi::xml_node element = doc.append_child(root);
  element.append_attribute("xmlns") = ns;
  return element;
}

// std::to_chars without a format gives the shortest text that reads back the same double, for
// example "0.1" for 0.1. 32 bytes hold any double's output.
std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace detail

namespace {

using detail::ZipWriter;

// Last segments of relationship types, matched after the "/" that ends the shared type base.
constexpr char kCalcChainKind[] = "calcChain";
constexpr char kSharedStringsKind[] = "sharedStrings";

// The workbook part's relationships and the content types, edited when a
// part is added or dropped.
struct PackageIndex {
  // The relationships part and content types are parsed once and edited in memory. Each is put
  // back only when its flag is set.
  std::string relsPart;
  pugi::xml_document rels;
  pugi::xml_document types;
  bool relsChanged = false;
  bool typesChanged = false;
};

// Matches a relationship whose Type ends with "/" followed by the kind, so a type whose last
// segment only ends with the kind does not match. Relationships with TargetMode External are
// skipped. Returns an empty node when none matches.
pugi::xml_node FindRelationship(const PackageIndex& index, std::string_view kind) {
  for (pugi::xml_node rel : index.rels.document_element().children()) {
    const std::string_view type = rel.attribute("Type").value();
    if (type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/' &&
        std::string_view(rel.attribute("TargetMode").value()) != "External")
      return rel;
  }
  return {};
}

// Tries rId1, rId2 and so on, returning the first that no relationship uses as its Id.
std::string UnusedRelationshipId(const PackageIndex& index) {
  for (int n = 1;; ++n) {
    const std::string id = "rId" + std::to_string(n);
    if (!index.rels.document_element().find_child_by_attribute("Id", id.c_str())) return id;
  }
}

// The shared strings part, created and registered when the book had none.
std::string SharedStringsPart(ZipWriter& zip, PackageIndex& index, const std::string& workbookPart,
                              pugi::xml_document& sst) {
  // An existing relationship is used only when its target part is in the package. Otherwise a new
  // empty sst is started at sharedStrings.xml beside the workbook part.
  if (pugi::xml_node rel = FindRelationship(index, kSharedStringsKind)) {
    const std::string part = detail::ResolveTarget(workbookPart, rel.attribute("Target").value());
    if (zip.Has(part)) {
      detail::ParseXmlForEdit(sst, zip.Read(part), part);
      return part;
    }
  }
  const std::string part = detail::ResolveTarget(workbookPart, "sharedStrings.xml");
  detail::StartDocument(sst, "sst", detail::kMainNamespace);
  return part;
}

// Registration is skipped when a shared strings relationship already exists. Otherwise the
// relationship and the content type override are added together.
void RegisterSharedStrings(PackageIndex& index, const std::string& part) {
  if (FindRelationship(index, kSharedStringsKind)) return;
  pugi::xml_node rel = index.rels.document_element().append_child("Relationship");
  rel.append_attribute("Id") = UnusedRelationshipId(index).c_str();
  rel.append_attribute("Type") = (std::string(detail::kRelationshipTypeBase) + kSharedStringsKind).c_str();
  rel.append_attribute("Target") = "sharedStrings.xml";
  pugi::xml_node override = index.types.document_element().append_child("Override");
  override.append_attribute("PartName") = ("/" + part).c_str();
  override.append_attribute("ContentType") = detail::kSharedStringsContentType;
  index.relsChanged = index.typesChanged = true;
}

// Counts only si elements under the root, which is the index the next appended string will get.
std::uint32_t CountStrings(const pugi::xml_document& sst) {
  std::uint32_t count = 0;
  for (pugi::xml_node si : sst.document_element().children()) count += detail::Is(si, "si") ? 1 : 0;
  return count;
}

void AppendStrings(pugi::xml_document& sst, const detail::SharedStringAppender& strings) {
  pugi::xml_node root = sst.document_element();
  for (const RichText* text : strings.Added()) detail::WriteRichText(root.append_child("si"), *text);
  const std::uint32_t unique = CountStrings(sst);
  // count is the stored count plus one per added string, but never less than uniqueCount. A stored
  // count of 10 with 3 si elements, plus 2 added strings, gives count 12 and uniqueCount 5.
  const std::uint32_t count = root.attribute("count").as_uint(0) + static_cast<std::uint32_t>(strings.Added().size());
  (root.attribute("count") ? root.attribute("count") : root.append_attribute("count")) = std::max(count, unique);
  (root.attribute("uniqueCount") ? root.attribute("uniqueCount") : root.append_attribute("uniqueCount")) = unique;
}

// The calculation chain lists formula cells; once a put replaced a formula it
// is wrong, and the spreadsheet rebuilds a missing one.
void DropCalcChain(ZipWriter& zip, PackageIndex& index, const std::string& workbookPart) {
  // Without a calcChain relationship there is nothing to drop. Otherwise the relationship, the
  // part and its content type override are removed together, with part names compared without
  // regard to case.
  pugi::xml_node rel = FindRelationship(index, kCalcChainKind);
  if (!rel) return;
  const std::string part = detail::ResolveTarget(workbookPart, rel.attribute("Target").value());
  index.rels.document_element().remove_child(rel);
  zip.Remove(part);
  pugi::xml_node types = index.types.document_element();
  for (pugi::xml_node override : types.children("Override"))
    if (EqualsNoCase(override.attribute("PartName").value(), "/" + part)) {
      types.remove_child(override);
      break;
    }
  index.relsChanged = index.typesChanged = true;
}

// The print areas, rewritten in the workbook part once one was put; the
// part's other names stay as stored.
void UpdatePrintAreas(ZipWriter& zip, const Workbook& book) {
  const std::string& part = book.package->workbookPart;
  pugi::xml_document doc;
  detail::ParseXmlForEdit(doc, zip.Read(part), part);
  pugi::xml_node root = doc.document_element();
  const std::string_view rootName = root.name();
  // The prefix is the root name minus its local name, for example "x:" for "x:workbook", so added
  // elements use the part's own prefix.
  const std::string prefix(rootName.substr(0, rootName.size() - detail::LocalName(root).size()));
  pugi::xml_node names = detail::Child(root, "definedNames");
  if (!names) {  // its place in the schema's order
    pugi::xml_node after = detail::Child(root, "externalReferences");
    if (!after) after = detail::Child(root, "functionGroups");
    if (!after) after = detail::Child(root, "sheets");
    names = root.insert_child_after((prefix + "definedNames").c_str(), after);
  }
  // Every stored print area is removed first. Then one definedName with localSheetId is appended
  // for each model name equal to kPrintAreaName that has a sheet; such names without a sheet are
  // not written.
  for (pugi::xml_node name = names.first_child(); name;) {
    const pugi::xml_node next = name.next_sibling();
    if (detail::Text(name, "name") == kPrintAreaName) names.remove_child(name);
    name = next;
  }
  for (const DefinedName& area : book.names) {
    if (area.name != kPrintAreaName || !area.sheet) continue;
    pugi::xml_node element = names.append_child((prefix + "definedName").c_str());
    element.append_attribute("name") = kPrintAreaName;
    element.append_attribute("localSheetId") = *area.sheet;
    element.text() = area.formula.c_str();
  }
  // A definedNames element left with no children is removed.
  if (!names.first_child()) root.remove_child(names);
  zip.Put(part, detail::XmlText(doc));
}

// Sheets are rewritten first so the appender knows every new string. Then the shared strings part
// is written and registered, the calc chain is dropped and the print areas are updated. The
// relationships and content types those steps edit are put back last, once each.
std::vector<std::uint8_t> UpdatePackage(const Workbook& book) {
  const std::string& workbookPart = book.package->workbookPart;
  ZipWriter zip(book.package->bytes);
  PackageIndex index;
  index.relsPart = detail::RelationshipsPartOf(workbookPart);
  detail::ParseXmlForEdit(index.rels, zip.Read(index.relsPart), index.relsPart);
  detail::ParseXmlForEdit(index.types, zip.Read(detail::kContentTypesPart), detail::kContentTypesPart);
  pugi::xml_document sst;
  const std::string sstPart = SharedStringsPart(zip, index, workbookPart, sst);
  // New strings are numbered after the existing si elements, so the first added string's index
  // equals their count.
  detail::SharedStringAppender strings(CountStrings(sst));
  bool formulaReplaced = false;
  for (const Sheet& sheet : book.sheets) {
    if (!sheet.changed) continue;
    pugi::xml_document doc;
    detail::ParseXmlForEdit(doc, zip.Read(sheet.part), sheet.part);
    // The call comes before the ||, so every changed sheet is updated even after an earlier one
    // replaced a formula.
    formulaReplaced = detail::UpdateSheetValues(doc, sheet, book, strings) || formulaReplaced;
    zip.Put(sheet.part, detail::XmlText(doc));
  }
  // A save that adds no string leaves the shared strings part and its registration untouched.
  if (!strings.Added().empty()) {
    AppendStrings(sst, strings);
    zip.Put(sstPart, detail::XmlText(sst));
    RegisterSharedStrings(index, sstPart);
  }
  if (formulaReplaced) DropCalcChain(zip, index, workbookPart);
  if (book.printAreasChanged) UpdatePrintAreas(zip, book);
  if (index.relsChanged) zip.Put(index.relsPart, detail::XmlText(index.rels));
  if (index.typesChanged) zip.Put(detail::kContentTypesPart, detail::XmlText(index.types));
  return zip.Finish();
}

// After a save the book is clean and its package is what was written.
void Adopt(Workbook& book, std::vector<std::uint8_t> bytes, const std::string& path) {
  auto package = std::make_shared<Package>();
  package->bytes = std::move(bytes);
  package->workbookPart = book.package ? book.package->workbookPart : detail::kNewWorkbookPart;
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    Sheet& sheet = book.sheets[i];
    if (book.IsNew()) sheet.part = detail::NewSheetPart(i);
    // Clearing kCellPut and changed means the next save rewrites only cells put after this one.
    for (Cell& cell : sheet.cells.All()) cell.flags = static_cast<std::uint8_t>(cell.flags & ~kCellPut);
    sheet.changed = false;
  }
  book.printAreasChanged = false;
  book.package = std::move(package);
  book.path = path;
}

}  // namespace

// New books are written whole; all others are updated from the bytes of their package.
std::vector<std::uint8_t> SerializeWorkbook(const Workbook& book) {
  return book.IsNew() ? detail::WriteNewPackage(book) : UpdatePackage(book);
}

void SaveWorkbookAs(Workbook& book, const std::string& path) {
  // Both checks run before serializing, so a web path or an empty path throws before any work is
  // done.
  if (IsWebPath(path)) throw XlsxError(XlsxErrorKind::WebPath, "a workbook cannot be saved to the web: " + path);
  if (path.empty()) throw XlsxError(XlsxErrorKind::WriteFailed, "the workbook has no file name yet");
  const std::string full = FullWindowsPath(path);
  std::vector<std::uint8_t> bytes = SerializeWorkbook(book);
  // A failed write throws with the Windows last-error code, and Adopt is not reached, so the book
  // keeps its package, flags and path.
  if (!WriteWholeFile(full.c_str(), bytes.data(), bytes.size()))
    throw XlsxError(XlsxErrorKind::WriteFailed,
                    "the file " + full + " cannot be written (error " + std::to_string(GetLastError()) + ")");
  Adopt(book, std::move(bytes), full);
}

// Save is SaveAs to the book's own path, so a book with an empty path throws WriteFailed.
void SaveWorkbook(Workbook& book) { SaveWorkbookAs(book, book.path); }

}  // namespace plat::xl
