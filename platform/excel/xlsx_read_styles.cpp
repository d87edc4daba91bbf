// The styles part: number formats, fonts, fills, borders, cell formats, named
// styles, differential formats and the palette. Every id a format uses is
// checked against its list.
#include <string_view>

#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

constexpr std::uint32_t kMaxIndent = 250;
constexpr std::uint32_t kMaxTextRotation = 255;
// The alpha byte ORed onto six-digit colours, which makes them fully opaque.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr double kDefaultFontSize = 11.0;
constexpr std::size_t kArgbDigits = 8;

// "FF0000" or "FFFF0000" (alpha first).
std::uint32_t ParseArgb(std::string_view hex) {
  const std::optional<std::uint32_t> value = ParseHex(hex);
  if (!value || (hex.size() != kArgbDigits && hex.size() != kRgbDigits)) ThrowDamaged("a colour is not ARGB hex");
  // Six digits get the opaque alpha: FF0000 parses to 0x00FF0000 and becomes 0xFFFF0000. Eight
  // digits keep their own alpha, so 80FF0000 stays 0x80FF0000. Any other length throws even when
  // it parses as hex.
  return hex.size() == kRgbDigits ? *value | kOpaque : *value;
}

// A flag element such as <b/> or <b val="0"/>.
bool Flag(const pugi::xml_node& node) { return Bool(node, "val", true); }

// Collects the children named `item`, in order, through `read`. An absent list node has no
// children and so gives an empty vector, which AddDefaultStyles fills in later.
template <typename T>
std::vector<T> ReadList(const pugi::xml_node& list, std::string_view item, T (*read)(const pugi::xml_node&)) {
  std::vector<T> out;
  for (pugi::xml_node node : list.children())
    if (Is(node, item)) out.push_back(read(node));
  return out;
}

StoredNumberFormat ReadNumberFormat(const pugi::xml_node& node) {
  return StoredNumberFormat{UInt(node, "numFmtId", 0), Text(node, "formatCode")};
}

// patternGiven records whether patternType was written at all, because a missing one reads as None
// just like an explicit none. A fill with neither patternFill nor gradientFill stays
// default-constructed. Gradient stops keep their document order.
Fill ReadFill(const pugi::xml_node& node) {
  Fill fill;
  if (pugi::xml_node pattern = Child(node, "patternFill")) {
    fill.patternGiven = static_cast<bool>(Attr(pattern, "patternType"));
    fill.pattern = ValueOfName(kPatternNames, Text(pattern, "patternType"), PatternType::None, "pattern");
    fill.foreground = ReadColor(Child(pattern, "fgColor"));
    fill.background = ReadColor(Child(pattern, "bgColor"));
  } else if (pugi::xml_node gradient = Child(node, "gradientFill")) {
    fill.gradient = true;
    fill.gradientType = Text(gradient, "type", "linear");
    fill.degree = Real(gradient, "degree", 0.0);
    for (pugi::xml_node stop : gradient.children())
      if (Is(stop, "stop")) fill.stops.push_back({Real(stop, "position", 0.0), ReadColor(Child(stop, "color"))});
  }
  return fill;
}

// An absent edge returns with given false. A present edge without a style has given true and style
// None, so the two cases stay distinct.
BorderEdge ReadEdge(const pugi::xml_node& node) {
  BorderEdge edge;
  if (!node) return edge;
  edge.given = true;
  edge.style = ValueOfName(kBorderStyleNames, Text(node, "style"), BorderStyle::None, "border style");
  edge.color = ReadColor(Child(node, "color"));
  return edge;
}

// The left edge falls back to start, and the right edge to end. When both names are present, left
// and right win.
Border ReadBorder(const pugi::xml_node& node) {
  Border border;
  border.left = ReadEdge(Child(node, "left") ? Child(node, "left") : Child(node, "start"));
  border.right = ReadEdge(Child(node, "right") ? Child(node, "right") : Child(node, "end"));
  border.top = ReadEdge(Child(node, "top"));
  border.bottom = ReadEdge(Child(node, "bottom"));
  border.diagonal = ReadEdge(Child(node, "diagonal"));
  border.vertical = ReadEdge(Child(node, "vertical"));
  border.horizontal = ReadEdge(Child(node, "horizontal"));
  border.diagonalUp = Bool(node, "diagonalUp", false);
  border.diagonalDown = Bool(node, "diagonalDown", false);
  return border;
}

// An absent element returns with given false. Otherwise horizontal defaults to General and
// vertical to Bottom, and readingOrder is bounded to 0..2.
Alignment ReadAlignment(const pugi::xml_node& node) {
  Alignment alignment;
  if (!node) return alignment;
  alignment.given = true;
  alignment.horizontal = ValueOfName(kHorizontalNames, Text(node, "horizontal"), Horizontal::General, "alignment");
  alignment.vertical = ValueOfName(kVerticalNames, Text(node, "vertical"), Vertical::Bottom, "alignment");
  alignment.wrap = Bool(node, "wrapText", false);
  alignment.shrink = Bool(node, "shrinkToFit", false);
  alignment.justifyLastLine = Bool(node, "justifyLastLine", false);
  alignment.indent = UInt(node, "indent", 0, kMaxIndent);
  alignment.textRotation = UInt(node, "textRotation", 0, kMaxTextRotation);
  alignment.readingOrder = UInt(node, "readingOrder", 0, 2);
  return alignment;
}

CellFormat ReadCellFormat(const pugi::xml_node& node) {
  CellFormat format;
  format.numberFormat = UInt(node, "numFmtId", 0);
  format.font = UInt(node, "fontId", 0);
  format.fill = UInt(node, "fillId", 0);
  format.border = UInt(node, "borderId", 0);
  format.styleFormat = UInt(node, "xfId", 0);
  format.alignment = ReadAlignment(Child(node, "alignment"));
  if (pugi::xml_node protection = Child(node, "protection")) {
    format.locked = Bool(protection, "locked", true);
    format.hidden = Bool(protection, "hidden", false);
  }
  return format;
}

NamedStyle ReadNamedStyle(const pugi::xml_node& node) {
  return NamedStyle{Text(node, "name"), UInt(node, "xfId", 0), OptUInt(node, "builtinId")};
}

// Each child that is present fills its member, and the absent ones stay empty, so a rule's format
// only overrides what it names.
DifferentialFormat ReadDifferential(const pugi::xml_node& node) {
  DifferentialFormat dxf;
  if (pugi::xml_node font = Child(node, "font")) dxf.font = ReadFont(font);
  if (pugi::xml_node numFmt = Child(node, "numFmt")) dxf.numberFormat = ReadNumberFormat(numFmt);
  if (pugi::xml_node fill = Child(node, "fill")) dxf.fill = ReadFill(fill);
  if (pugi::xml_node border = Child(node, "border")) dxf.border = ReadBorder(border);
  if (pugi::xml_node alignment = Child(node, "alignment")) dxf.alignment = ReadAlignment(alignment);
  return dxf;
}

// A number format id below kFirstCustomNumberFormat is not looked up. From that id upward, the
// styles must hold a code for it.
void CheckFormat(const CellFormat& format, const Styles& styles, std::size_t styleFormats) {
  RequireIndex(format.font, styles.fonts.size(), "font");
  RequireIndex(format.fill, styles.fills.size(), "fill");
  RequireIndex(format.border, styles.borders.size(), "border");
  RequireIndex(format.styleFormat, styleFormats, "cell style format");
  if (format.numberFormat >= kFirstCustomNumberFormat && !styles.CustomCode(format.numberFormat))
    ThrowDamaged("the number format " + std::to_string(format.numberFormat) + " is not defined");
}

// This runs after AddDefaultStyles, so the font, fill, border and style-format lists each hold at
// least one entry and the default id 0 always passes. Both kinds of format check their xfId
// against styleFormats.
void CheckStyles(const Styles& styles) {
  for (const CellFormat& format : styles.styleFormats) CheckFormat(format, styles, styles.styleFormats.size());
  for (const CellFormat& format : styles.cellFormats) CheckFormat(format, styles, styles.styleFormats.size());
  for (const NamedStyle& style : styles.namedStyles)
    RequireIndex(style.styleFormat, styles.styleFormats.size(), "cell style format");
}

std::uint32_t NormalFont(const Styles& styles) {
  for (const NamedStyle& style : styles.namedStyles)
    if (style.builtinId == 0u) return styles.styleFormats[style.styleFormat].font;
  return styles.styleFormats.front().font;
}

}  // namespace

// Kinds are tried in this order: auto, rgb, theme, indexed. An element with none of them keeps the
// default kind. The tint is checked whatever the kind, while an indexed value is not checked
// against the palette.
Color ReadColor(const pugi::xml_node& node) {
  Color color;
  if (!node) return color;
  color.tint = Real(node, "tint", 0.0);
  if (color.tint < -1.0 || color.tint > 1.0) ThrowDamaged("a colour's tint is outside -1..1");
  if (Bool(node, "auto", false)) {
    color.kind = Color::Kind::Auto;
  } else if (pugi::xml_attribute rgb = Attr(node, "rgb")) {
    color.kind = Color::Kind::Rgb;
    color.value = ParseArgb(rgb.value());
  } else if (Attr(node, "theme")) {
    color.kind = Color::Kind::Theme;
    color.value = UInt(node, "theme", 0);
    RequireIndex(color.value, kThemeColorCount, "theme colour");
  } else if (Attr(node, "indexed")) {
    color.kind = Color::Kind::Indexed;
    color.value = UInt(node, "indexed", 0);
  }
  return color;
}

// Each known child sets its value and its bit in fields, so fields records which properties were
// actually written. A run or differential font can then override just those. name and rFont both
// set the name, and u without val means Single. Sizes above 0 and up to 409 pass.
Font ReadFont(const pugi::xml_node& node) {
  Font font;
  for (pugi::xml_node item : node.children()) {
    const std::string_view name = LocalName(item);
    if (name == "name" || name == "rFont") {
      font.name = Text(item, "val");
      font.fields |= kFontName;
    } else if (name == "sz") {
      font.size = Real(item, "val", kDefaultFontSize);
      if (font.size <= 0.0 || font.size > 409.0) ThrowDamaged("a font size is outside 1..409 points");
      font.fields |= kFontSize;
    } else if (name == "b") {
      font.bold = Flag(item);
      font.fields |= kFontBold;
    } else if (name == "i") {
      font.italic = Flag(item);
      font.fields |= kFontItalic;
    } else if (name == "strike") {
      font.strike = Flag(item);
      font.fields |= kFontStrike;
    } else if (name == "u") {
      font.underline = ValueOfName(kUnderlineNames, Text(item, "val", "single"), Underline::Single, "underline");
      font.fields |= kFontUnderline;
    } else if (name == "vertAlign") {
      font.verticalRun = ValueOfName(kVerticalRunNames, Text(item, "val"), VerticalRun::Baseline, "vertical alignment");
      font.fields |= kFontVerticalRun;
    } else if (name == "color") {
      font.color = ReadColor(item);
      font.fields |= kFontColor;
    } else if (name == "family") {
      font.family = static_cast<std::int32_t>(UInt(item, "val", 0, 255));
      font.fields |= kFontFamily;
    } else if (name == "charset") {
      font.charset = static_cast<std::int32_t>(UInt(item, "val", 0, 255));
      font.fields |= kFontCharset;
    } else if (name == "scheme") {
      font.scheme = Text(item, "val");
      font.fields |= kFontScheme;
    }
  }
  return font;
}

// Fills only the lists that are still empty. Fill 0 is None and fill 1 is Gray125. The Normal
// style, with builtinId 0 and style format 0, lets NormalFont find a match.
void AddDefaultStyles(Styles& styles) {
  if (styles.fonts.empty()) {
    Font font;
    font.name = "Calibri";
    font.family = 2;
    font.scheme = "minor";
    font.fields = kFontName | kFontSize | kFontFamily | kFontScheme;
    styles.fonts.push_back(font);
  }
  if (styles.fills.empty()) {
    styles.fills.push_back(Fill{true, PatternType::None, {}, {}, false, {}, 0.0, {}});
    styles.fills.push_back(Fill{true, PatternType::Gray125, {}, {}, false, {}, 0.0, {}});
  }
  if (styles.borders.empty()) styles.borders.emplace_back();
  if (styles.styleFormats.empty()) styles.styleFormats.emplace_back();
  if (styles.cellFormats.empty()) styles.cellFormats.emplace_back();
  if (styles.namedStyles.empty()) styles.namedStyles.push_back(NamedStyle{"Normal", 0, 0});
}

// Each list replaces what styles held before, but palette entries are appended. The order matters:
// defaults before the checks, and the checks before NormalFont indexes styleFormats.
void ReadStylesPart(const std::string& bytes, const std::string& part, Styles& styles) {
  pugi::xml_document doc;
  ParseXml(doc, bytes, part);
  const pugi::xml_node root = Root(doc, "styleSheet", part);
  styles.numberFormats = ReadList(Child(root, "numFmts"), "numFmt", &ReadNumberFormat);
  styles.fonts = ReadList(Child(root, "fonts"), "font", &ReadFont);
  styles.fills = ReadList(Child(root, "fills"), "fill", &ReadFill);
  styles.borders = ReadList(Child(root, "borders"), "border", &ReadBorder);
  styles.styleFormats = ReadList(Child(root, "cellStyleXfs"), "xf", &ReadCellFormat);
  styles.cellFormats = ReadList(Child(root, "cellXfs"), "xf", &ReadCellFormat);
  styles.namedStyles = ReadList(Child(root, "cellStyles"), "cellStyle", &ReadNamedStyle);
  styles.differentialFormats = ReadList(Child(root, "dxfs"), "dxf", &ReadDifferential);
  for (pugi::xml_node color : Child(Child(root, "colors"), "indexedColors").children())
    if (Is(color, "rgbColor")) styles.palette.push_back(ParseArgb(Text(color, "rgb")));
  AddDefaultStyles(styles);
  CheckStyles(styles);
  styles.normalFont = NormalFont(styles);
}

}  // namespace plat::xl::detail
