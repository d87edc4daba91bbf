// Shared strings and the rich texts of inline strings and comments: plain
// <t> text, or runs <r> of <rPr> and <t>. Phonetic runs (<rPh>) are not text.
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {

RichText ReadRichText(const pugi::xml_node& node) {
  RichText rich;
  for (pugi::xml_node item : node.children()) {
    if (Is(item, "t")) {
      rich.text += DecodeEscapedText(ElementText(item));
    } else if (Is(item, "r")) {
      TextRun run;
      run.begin = static_cast<std::uint32_t>(rich.text.size());
      if (pugi::xml_node properties = Child(item, "rPr")) run.font = ReadFont(properties);
      rich.text += DecodeEscapedText(ElementText(Child(item, "t")));
      rich.runs.push_back(std::move(run));
    }
  }
  // Text before the first run belongs to a run of the cell's font.
  if (!rich.runs.empty() && rich.runs.front().begin != 0) rich.runs.insert(rich.runs.begin(), TextRun{});
  return rich;
}

void ReadSharedStringsPart(const std::string& bytes, const std::string& part, Workbook& book) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const pugi::xml_node root = Root(doc, "sst", part);
  for (pugi::xml_node item : root.children())
    if (Is(item, "si")) book.strings.push_back(ReadRichText(item));
}

}  // namespace plat::xl::detail
