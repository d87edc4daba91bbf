// The styles part of a new book, from the model: number formats, fonts,
// fills, borders, cell formats, named styles and the palette. Elements are
// written in the order the format requires.
#include <cstdio>

#include "platform/excel/xlsx_names.h"
#include "platform/excel/xlsx_write_parts.h"

namespace plat::xl::detail {
namespace {

// Colors and palette entries are written as eight upper-case hex digits, padded with zeros:
// 0xFF00FF00 gives "FF00FF00". The buffer holds those eight digits plus the terminator.
std::string Hex8(std::uint32_t value) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", value);
  return buffer;
}

// A color child is written only when the color is set, so an unset color leaves the parent without
// the element. Exactly one of auto, rgb, indexed or theme is written, chosen by kind. A tint is
// added only when it is nonzero, in the shortest text that reads back the same double.
void WriteColor(pugi::xml_node parent, const char* name, const Color& color) {
  if (!color.IsSet()) return;
  pugi::xml_node node = parent.append_child(name);
  switch (color.kind) {
    case Color::Kind::Auto: node.append_attribute("auto") = 1; break;
    case Color::Kind::Rgb: node.append_attribute("rgb") = Hex8(color.value).c_str(); break;
    case Color::Kind::Indexed: node.append_attribute("indexed") = color.value; break;
    case Color::Kind::Theme: node.append_attribute("theme") = color.value; break;
    case Color::Kind::None: break;
  }
  if (color.tint != 0.0) node.append_attribute("tint") = NumberText(color.tint).c_str();
}

// Appends a child whose only content is a val attribute, which is how font properties are stored:
// "<sz val=\"11\"/>".
void Val(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).append_attribute("val") = value.c_str();
}

// Children of <font> follow the schema's sequence: b, i, strike, u, vertAlign, sz, color, name,
// family, charset, scheme. Defaults are left out: no underline, baseline run, zero family,
// negative charset, empty name or scheme. Only sz is written unconditionally.
void WriteFont(pugi::xml_node fonts, const Font& font) {
  pugi::xml_node node = fonts.append_child("font");
  if (font.bold) node.append_child("b");
  if (font.italic) node.append_child("i");
  if (font.strike) node.append_child("strike");
  if (font.underline != Underline::None)
    Val(node, "u", std::string(NameOfValue(kUnderlineNames, font.underline)));
  if (font.verticalRun != VerticalRun::Baseline)
    Val(node, "vertAlign", std::string(NameOfValue(kVerticalRunNames, font.verticalRun)));
  Val(node, "sz", NumberText(font.size));
  WriteColor(node, "color", font.color);
  if (!font.name.empty()) Val(node, "name", font.name);
  if (font.family) Val(node, "family", std::to_string(font.family));
  if (font.charset >= 0) Val(node, "charset", std::to_string(font.charset));
  if (!font.scheme.empty()) Val(node, "scheme", font.scheme);
}

// A fill is either a gradient or a pattern, never both, because the gradient branch returns before
// any patternFill is appended. A linear type and a zero degree are left implicit. Each stop keeps
// its position and color in list order.
void WriteFill(pugi::xml_node fills, const Fill& fill) {
  pugi::xml_node node = fills.append_child("fill");
  if (fill.gradient) {
    pugi::xml_node gradient = node.append_child("gradientFill");
    if (fill.gradientType != "linear") gradient.append_attribute("type") = fill.gradientType.c_str();
    if (fill.degree != 0.0) gradient.append_attribute("degree") = NumberText(fill.degree).c_str();
    for (const GradientStop& stop : fill.stops) {
      pugi::xml_node item = gradient.append_child("stop");
      item.append_attribute("position") = NumberText(stop.position).c_str();
      WriteColor(item, "color", stop.color);
    }
    return;
  }
  pugi::xml_node pattern = node.append_child("patternFill");
  // Without patternGiven the patternFill gets no patternType attribute at all, so an absent type
  // stays absent rather than becoming a named value.
  if (fill.patternGiven)
    pattern.append_attribute("patternType") = std::string(NameOfValue(kPatternNames, fill.pattern)).c_str();
  WriteColor(pattern, "fgColor", fill.foreground);
  WriteColor(pattern, "bgColor", fill.background);
}

// Every edge element is appended, styled or not. An unstyled edge with an unset color is an empty
// element.
void WriteEdge(pugi::xml_node border, const char* name, const BorderEdge& edge) {
  pugi::xml_node node = border.append_child(name);
  if (edge.style != BorderStyle::None)
    node.append_attribute("style") = std::string(NameOfValue(kBorderStyleNames, edge.style)).c_str();
  WriteColor(node, "color", edge.color);
}

// The diagonal flags are attributes of <border>. The five edges follow in the order left, right,
// top, bottom, diagonal.
void WriteBorder(pugi::xml_node borders, const Border& border) {
  pugi::xml_node node = borders.append_child("border");
  if (border.diagonalUp) node.append_attribute("diagonalUp") = 1;
  if (border.diagonalDown) node.append_attribute("diagonalDown") = 1;
  WriteEdge(node, "left", border.left);
  WriteEdge(node, "right", border.right);
  WriteEdge(node, "top", border.top);
  WriteEdge(node, "bottom", border.bottom);
  WriteEdge(node, "diagonal", border.diagonal);
}

// Alignment is written only when the model marks it given, and then applyAlignment is also set on
// the xf. Values equal to the defaults are omitted: general horizontal, bottom vertical, zero
// rotation or indent, no wrap or shrink. A given alignment may therefore be an empty element.
void WriteAlignment(pugi::xml_node xf, const Alignment& alignment) {
  if (!alignment.given) return;
  xf.append_attribute("applyAlignment") = 1;
  pugi::xml_node node = xf.append_child("alignment");
  if (alignment.horizontal != Horizontal::General)
    node.append_attribute("horizontal") = std::string(NameOfValue(kHorizontalNames, alignment.horizontal)).c_str();
  if (alignment.vertical != Vertical::Bottom)
    node.append_attribute("vertical") = std::string(NameOfValue(kVerticalNames, alignment.vertical)).c_str();
  if (alignment.textRotation) node.append_attribute("textRotation") = alignment.textRotation;
  if (alignment.wrap) node.append_attribute("wrapText") = 1;
  if (alignment.indent) node.append_attribute("indent") = alignment.indent;
  if (alignment.shrink) node.append_attribute("shrinkToFit") = 1;
}

// Serves both format lists. Style formats (cellFormat false) carry no xfId, while cell formats
// point at their style format through xfId. The other ids are positions in the fonts, fills,
// borders and number format lists.
void WriteFormat(pugi::xml_node list, const CellFormat& format, bool cellFormat) {
  pugi::xml_node xf = list.append_child("xf");
  xf.append_attribute("numFmtId") = format.numberFormat;
  xf.append_attribute("fontId") = format.font;
  xf.append_attribute("fillId") = format.fill;
  xf.append_attribute("borderId") = format.border;
  if (cellFormat) xf.append_attribute("xfId") = format.styleFormat;
  WriteAlignment(xf, format.alignment);
  // Protection is written only when it differs from the default of locked and not hidden. When
  // written, both attributes are explicit: an unlocked format gives locked="0" hidden="0".
  if (!format.locked || format.hidden) {
    pugi::xml_node protection = xf.append_child("protection");
    protection.append_attribute("locked") = format.locked ? 1 : 0;
    protection.append_attribute("hidden") = format.hidden ? 1 : 0;
  }
}

// Appends the list element with count set to the number of items. Then write appends one child per
// item in vector order, so an item's position in the vector is its id in the part.
template <typename T, typename Write>
void WriteList(pugi::xml_node root, const char* name, const std::vector<T>& items, Write write) {
  pugi::xml_node list = root.append_child(name);
  list.append_attribute("count") = items.size();
  for (const T& item : items) write(list, item);
}

}  // namespace

void WriteStyles(pugi::xml_document& doc, const Styles& styles) {
  // The calls below follow the schema's order for styleSheet: numFmts, fonts, fills, borders,
  // cellStyleXfs, cellXfs, cellStyles, colors.
  pugi::xml_node root = StartDocument(doc, "styleSheet", kMainNamespace);
  // numFmts is omitted when there are no stored formats. The other lists are written even when
  // empty, with count 0.
  if (!styles.numberFormats.empty())
    WriteList(root, "numFmts", styles.numberFormats, [](pugi::xml_node list, const StoredNumberFormat& format) {
      pugi::xml_node node = list.append_child("numFmt");
      node.append_attribute("numFmtId") = format.id;
      node.append_attribute("formatCode") = format.code.c_str();
    });
  WriteList(root, "fonts", styles.fonts, WriteFont);
  WriteList(root, "fills", styles.fills, WriteFill);
  WriteList(root, "borders", styles.borders, WriteBorder);
  WriteList(root, "cellStyleXfs", styles.styleFormats,
            [](pugi::xml_node list, const CellFormat& format) { WriteFormat(list, format, false); });
  WriteList(root, "cellXfs", styles.cellFormats,
            [](pugi::xml_node list, const CellFormat& format) { WriteFormat(list, format, true); });
  WriteList(root, "cellStyles", styles.namedStyles, [](pugi::xml_node list, const NamedStyle& style) {
    pugi::xml_node node = list.append_child("cellStyle");
    node.append_attribute("name") = style.name.c_str();
    node.append_attribute("xfId") = style.styleFormat;
    // builtinId appears only for named styles that carry one.
    if (style.builtinId) node.append_attribute("builtinId") = *style.builtinId;
  });
  // The palette goes under colors/indexedColors, one rgbColor per entry in order, so the entry at
  // position n is indexed color n.
  if (!styles.palette.empty()) {
    pugi::xml_node colors = root.append_child("colors").append_child("indexedColors");
    for (std::uint32_t argb : styles.palette)
      colors.append_child("rgbColor").append_attribute("rgb") = Hex8(argb).c_str();
  }
}

}  // namespace plat::xl::detail
