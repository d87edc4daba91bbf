#pragma once
// The part writers behind SerializeWorkbook (inside the platform only).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "platform/excel/workbook_model.h"
#include "platform/excel/xlsx_zip_writer.h"

namespace plat::xl::detail {

inline constexpr char kContentTypesPart[] = "[Content_Types].xml";
inline constexpr char kSharedStringsContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr char kRelationshipTypeBase[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr char kRelationshipsNamespace[] = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char kOfficeRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Where a new book's parts go.
inline constexpr char kNewWorkbookPart[] = "xl/workbook.xml";
std::string NewSheetPart(std::size_t sheet);

// A document as the writer saves it: no indentation, UTF-8, with the XML
// declaration the document has (a new one gets the usual standalone one).
std::string XmlText(const pugi::xml_document& doc);
// Starts a new document: the standalone declaration and the root element in
// its default namespace. Returns the root.
pugi::xml_node StartDocument(pugi::xml_document& doc, const char* root, const char* ns);
// A number as the shortest text that reads back the same double.
std::string NumberText(double value);

// The shared strings a save appends: the texts of written string cells,
// each book string given one index in the shared strings part.
class SharedStringAppender {
 public:
  explicit SharedStringAppender(std::uint32_t firstIndex) : next_(firstIndex) {}
  // The part's index for book.strings[string].
  std::uint32_t Add(const Workbook& book, std::uint32_t string);
  const std::vector<const RichText*>& Added() const { return added_; }

 private:
  std::uint32_t next_;
  std::unordered_map<std::uint32_t, std::uint32_t> indexes_;
  std::vector<const RichText*> added_;
};

// Writes the text of a string as the content of <si>: the strings a save
// writes were put by callers, which put plain text.
void WriteRichText(pugi::xml_node parent, const RichText& text);

// Sets a <c> element's value to the cell's (t, v; f, is and value metadata go).
void WriteCellValue(pugi::xml_node c, const Cell& cell, const Workbook& book, SharedStringAppender& strings);

// Rewrites the put cells of a sheet in its part's XML. Returns true when a
// formula was replaced (the calculation chain then no longer fits).
bool UpdateSheetValues(pugi::xml_document& doc, const Sheet& sheet, const Workbook& book,
                       SharedStringAppender& strings);

// The whole package of a book that has none yet.
std::vector<std::uint8_t> WriteNewPackage(const Workbook& book);
// The styles part from the model.
void WriteStyles(pugi::xml_document& doc, const Styles& styles);

}  // namespace plat::xl::detail
