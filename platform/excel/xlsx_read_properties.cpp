// Document properties: the core part (Dublin Core and its companions) and the
// extended part (application, company, manager), as stored.
#include <string_view>
#include <utility>

#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// Each child of root is compared with every field name, and a match stores its text through the
// field's pointer. When an element repeats, the last one wins. Children with no matching field are
// ignored, and fields with no matching child keep whatever value they held before.
template <std::size_t N>
void ReadFields(const pugi::xml_node& root, const std::pair<std::string_view, std::string*> (&fields)[N]) {
  for (pugi::xml_node item : root.children())
    for (const auto& [name, target] : fields)
      if (Is(item, name)) *target = ElementText(item);
}

}  // namespace

// The pointers aim straight into properties, so ReadFields fills them in place. Dates such as
// created and modified are stored as their text, not parsed.
void ReadCorePropertiesPart(const std::string& bytes, const std::string& part, DocumentProperties& properties) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const std::pair<std::string_view, std::string*> fields[] = {
      {"title", &properties.title},         {"subject", &properties.subject},
      {"creator", &properties.creator},     {"keywords", &properties.keywords},
      {"description", &properties.description}, {"lastModifiedBy", &properties.lastModifiedBy},
      {"category", &properties.category},   {"contentStatus", &properties.contentStatus},
      {"revision", &properties.revision},   {"created", &properties.created},
      {"modified", &properties.modified},   {"lastPrinted", &properties.lastPrinted}};
  ReadFields(Root(doc, "coreProperties", part), fields);
}

// Only the three fields listed here are taken from the extended part; every other element of it is
// ignored.
void ReadAppPropertiesPart(const std::string& bytes, const std::string& part, DocumentProperties& properties) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const std::pair<std::string_view, std::string*> fields[] = {{"Application", &properties.application},
                                                              {"Company", &properties.company},
                                                              {"Manager", &properties.manager}};
  ReadFields(Root(doc, "Properties", part), fields);
}

}  // namespace plat::xl::detail
