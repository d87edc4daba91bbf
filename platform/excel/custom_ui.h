#pragma once
// The ribbon description an add-in gives Excel (IRibbonExtensibility's
// GetCustomUI): XML of the customUI schema of 2006/01, namespace
// kCustomUiNamespace. The part read here is customUI > ribbon > tabs > tab >
// group > button; other elements (menus, galleries, callbacks of the root)
// are passed over. A tab, group or button names itself with exactly one of
// id, idMso or idQ; ids are unique; a button's size is "normal" or "large".
// Any breach refuses the whole description, as Office does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/export.h"

namespace plat {

inline constexpr char kCustomUiNamespace[] = "http://schemas.microsoft.com/office/2006/01/customui";

struct RibbonButton {
  std::string id;
  std::string label;
  std::string imageMso;
  std::string size = "normal";
  std::string onAction;
  std::string screentip;
  std::string supertip;
};

struct RibbonGroup {
  std::string id;
  std::string label;
  std::vector<RibbonButton> buttons;
};

struct RibbonTab {
  std::string id;
  std::string label;
  std::vector<RibbonGroup> groups;
};

struct CustomUi {
  std::vector<RibbonTab> tabs;
};

// The description, or nothing and the reason.
struct CustomUiParse {
  std::optional<CustomUi> ui;
  std::string error;
};

// Parses UTF-8 text (any bytes: what is not well-formed XML is an error).
PLATFORM_API CustomUiParse ParseCustomUi(std::string_view xml);

// The button with this id; null when there is none.
PLATFORM_API const RibbonButton* FindRibbonButton(const CustomUi& ui, std::string_view id);

}  // namespace plat
