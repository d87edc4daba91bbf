// The theme part: the colour scheme's twelve colours and the latin fonts of
// the font scheme. A slot the scheme leaves out keeps Excel's default colour.
#include <array>
#include <string_view>

#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// A slot's position here is its index in theme.colors, so theme colour 0 is dk1 and 11 is
// folHlink.
constexpr std::array<std::string_view, kThemeColorCount> kSlots = {
    "dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink",
    "folHlink"};

// Exactly kRgbDigits digits are required and no alpha is added, unlike the styles' ParseArgb.
std::uint32_t ParseRgb(std::string_view hex, const std::string& part) {
  const std::optional<std::uint32_t> value = ParseHex(hex);
  if (!value || hex.size() != kRgbDigits) ThrowDamaged("a colour of the theme " + part + " is not RGB hex");
  return *value;
}

// srgbClr takes precedence. A sysClr uses its lastClr when present; otherwise the slot keeps its
// fallback, which is the default colour.
std::uint32_t SlotColor(const pugi::xml_node& slot, std::uint32_t fallback, const std::string& part) {
  if (pugi::xml_node rgb = Child(slot, "srgbClr")) return ParseRgb(Text(rgb, "val"), part);
  if (pugi::xml_node system = Child(slot, "sysClr"))
    return Attr(system, "lastClr") ? ParseRgb(Text(system, "lastClr"), part) : fallback;
  return fallback;
}

// The first three line styles' widths; one without a width keeps the default.
void ReadLineWidths(const pugi::xml_node& styles, Theme& theme) {
  // Only ln children take a slot, and reading stops once all of lineWidths is filled.
  std::size_t next = 0;
  for (pugi::xml_node line : styles.children()) {
    if (next == theme.lineWidths.size()) break;
    if (!Is(line, "ln")) continue;
    theme.lineWidths[next] = Int(line, "w", theme.lineWidths[next], 0, kMaxLineWidth);
    ++next;
  }
}

}  // namespace

// The theme is reset to DefaultTheme first, so every colour, font or width the part leaves out
// keeps its default. Children of absent elements are looked up through Child and are not found.
void ReadThemePart(const std::string& bytes, const std::string& part, Theme& theme) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const pugi::xml_node root = Root(doc, "theme", part);
  theme = DefaultTheme();
  theme.name = Text(root, "name");
  const pugi::xml_node elements = Child(root, "themeElements");
  const pugi::xml_node scheme = Child(elements, "clrScheme");
  for (std::size_t i = 0; i < kSlots.size(); ++i)
    if (pugi::xml_node slot = Child(scheme, kSlots[i])) theme.colors[i] = SlotColor(slot, theme.colors[i], part);
  const pugi::xml_node fonts = Child(elements, "fontScheme");
  if (pugi::xml_node latin = Child(Child(fonts, "majorFont"), "latin")) theme.majorLatinFont = Text(latin, "typeface");
  if (pugi::xml_node latin = Child(Child(fonts, "minorFont"), "latin")) theme.minorLatinFont = Text(latin, "typeface");
  ReadLineWidths(Child(Child(elements, "fmtScheme"), "lnStyleLst"), theme);
}

}  // namespace plat::xl::detail
