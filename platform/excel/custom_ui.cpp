/*
 * Parses ribbon XML with pugixml into a tree of tabs, groups and buttons, and finds buttons in
 * that tree by id. ParseCustomUi loads the buffer, and ReadCustomUi checks the root through
 * RootPrefix. It then walks ribbon > tabs > tab > group > button with one Reader, which carries
 * the root's prefix and the set of ids seen so far in the whole walk. Any schema breach throws
 * Refused, which is caught at the top, so the result holds either the whole tree or a message,
 * never part of a tree.
 */
#include "platform/excel/custom_ui.h"

#include <pugixml.hpp>

#include <set>
#include <stdexcept>

namespace plat {
namespace {

// Id counts how many of these a tab, group or button carries, and accepts only one.
constexpr const char* kIdAttributes[] = {"id", "idMso", "idQ"};
// A button without a size attribute keeps the struct's default and is not checked.
constexpr const char* kSizes[] = {"normal", "large"};

// A breach of the schema; ends the parse.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads elements of the customUI namespace under the prefix the root uses.
class Reader {
 public:
  // The prefix is empty or ends in a colon, as RootPrefix returns it.
  explicit Reader(std::string prefix) : prefix_(std::move(prefix)) {}

  // Names are compared as text, not by resolving namespaces. With prefix "mso:", only "mso:tab"
  // matches "tab", and a plain "tab" does not. Text, comment and other nodes fail the type test.
  bool Is(const pugi::xml_node& node, std::string_view local) const {
    const std::string_view name = node.name();
    return node.type() == pugi::node_element && name.size() == prefix_.size() + local.size() &&
           name.substr(0, prefix_.size()) == prefix_ && name.substr(prefix_.size()) == local;
  }

  // Only direct children are visited, in document order. Matching elements nested deeper are not
  // found.
  template <class F>
  void Each(const pugi::xml_node& parent, std::string_view local, F&& visit) const {
    for (const pugi::xml_node& child : parent.children())
      if (Is(child, local)) visit(child);
  }

  // An empty value counts as a breach even when only one attribute is given. Only values given by
  // "id" go into the set, so idMso and idQ values may repeat.
  std::string Id(const pugi::xml_node& node) {
    std::string id;
    int given = 0;
    for (const char* name : kIdAttributes) {
      if (const pugi::xml_attribute attribute = node.attribute(name)) {
        ++given;
        id = attribute.value();
      }
    }
    // Dropping the prefix holds because Is matched this node under it; the result is the local
    // name used in the message.
    const std::string what = std::string(node.name()).substr(prefix_.size());
    if (given != 1 || id.empty()) throw Refused("a " + what + " needs exactly one of id, idMso and idQ");
    // Tabs, groups and buttons share the one set, so a group and a button with the same id also
    // clash.
    if (node.attribute("id") && !ids_.insert(id).second) throw Refused("the id \"" + id + "\" is used twice");
    return id;
  }

 private:
  std::string prefix_;
  std::set<std::string> ids_;
};

std::string Text(const pugi::xml_node& node, const char* name) { return node.attribute(name).value(); }

RibbonButton ReadButton(Reader& reader, const pugi::xml_node& node) {
  RibbonButton button;
  // The id is read first so that a bad size can be reported with the button's id.
  button.id = reader.Id(node);
  button.label = Text(node, "label");
  button.imageMso = Text(node, "imageMso");
  if (const pugi::xml_attribute size = node.attribute("size")) {
    button.size = size.value();
    if (button.size != kSizes[0] && button.size != kSizes[1])
      throw Refused("the size \"" + button.size + "\" of button \"" + button.id + "\" is not normal or large");
  }
  button.onAction = Text(node, "onAction");
  button.screentip = Text(node, "screentip");
  button.supertip = Text(node, "supertip");
  return button;
}

RibbonGroup ReadGroup(Reader& reader, const pugi::xml_node& node) {
  // A braced list evaluates left to right, so the group's id is checked before any of its buttons.
  RibbonGroup group{reader.Id(node), Text(node, "label"), {}};
  reader.Each(node, "button", [&](const pugi::xml_node& child) { group.buttons.push_back(ReadButton(reader, child)); });
  return group;
}

RibbonTab ReadTab(Reader& reader, const pugi::xml_node& node) {
  RibbonTab tab{reader.Id(node), Text(node, "label"), {}};
  reader.Each(node, "group", [&](const pugi::xml_node& child) { tab.groups.push_back(ReadGroup(reader, child)); });
  return tab;
}

// The prefix (with its colon) under which the root declares the namespace.
std::string RootPrefix(const pugi::xml_node& root) {
  const std::string name = root.name();
  const auto colon = name.find(':');
  const std::string prefix = colon == std::string::npos ? std::string() : name.substr(0, colon);
  const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
  const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
  // Root "mso:customUI" needs xmlns:mso set to the namespace, and root "customUI" needs xmlns. A
  // document without an element has an empty root name and is refused here.
  if (local != "customUI" || std::string_view(root.attribute(declaration.c_str()).value()) != kCustomUiNamespace)
    throw Refused(std::string("the root element is not customUI of ") + kCustomUiNamespace);
  return prefix.empty() ? prefix : prefix + ":";
}

CustomUi ReadCustomUi(const pugi::xml_document& document) {
  // A document without an element gives a null node, and RootPrefix refuses it.
  const pugi::xml_node root = document.document_element();
  Reader reader(RootPrefix(root));
  CustomUi ui;
  // Every ribbon and tabs element is visited, so tabs from several of them are appended in
  // document order.
  reader.Each(root, "ribbon", [&](const pugi::xml_node& ribbon) {
    reader.Each(ribbon, "tabs", [&](const pugi::xml_node& tabs) {
      reader.Each(tabs, "tab", [&](const pugi::xml_node& tab) { ui.tabs.push_back(ReadTab(reader, tab)); });
    });
  });
  return ui;
}

}  // namespace

CustomUiParse ParseCustomUi(std::string_view xml) {
  CustomUiParse parse;
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  // On a load failure ui stays empty and the error gives the byte offset and the parser's
  // description.
  if (!result) {
    parse.error = std::string("not well-formed XML at offset ") + std::to_string(result.offset) + ": " +
                  result.description();
    return parse;
  }
  try {
    parse.ui = ReadCustomUi(document);
  } catch (const Refused& refused) {
    parse.error = refused.what();
  }
  return parse;
}

// The search goes in tab, group, button order and returns the first match. Ids from idMso or idQ
// match too, and these may repeat. The pointer points into `ui` and is valid only while `ui` is
// unchanged.
const RibbonButton* FindRibbonButton(const CustomUi& ui, std::string_view id) {
  for (const RibbonTab& tab : ui.tabs)
    for (const RibbonGroup& group : tab.groups)
      for (const RibbonButton& button : group.buttons)
        if (button.id == id) return &button;
  return nullptr;
}

}  // namespace plat
