// DrawingML pieces of shapes: colours with their modifiers, fills, lines,
// style references, transforms and text bodies, as stored.
#include <string_view>

#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// Bounds every offset and extent in a transform to ±2^40 EMU.
constexpr std::int64_t kMaxCoordinate = 1LL << 40;   // EMU, far beyond any sheet
// Angles are in 60000ths of a degree: 360 × 60000 = 21600000, so a rotation may not exceed one
// full turn either way.
constexpr std::int64_t kMaxAngle = 21600000;         // 360 degrees in 1/60000
// Font sizes are stored in hundredths of a point: sz="1050" becomes 10.5, and the largest
// accepted, 400000, becomes 4000.
constexpr double kHundredthsPerPoint = 100.0;
constexpr std::int64_t kMaxFontHundredths = 400000;

std::int64_t Coordinate(const pugi::xml_node& node, std::string_view local) {
  return Int(node, local, 0, -kMaxCoordinate, kMaxCoordinate);
}

// Requires exactly six hex digits, so "F00" is refused even if ParseHex can read it.
std::uint32_t Rgb(const pugi::xml_node& node, std::string_view local) {
  const std::string text = Text(node, local);
  const std::optional<std::uint32_t> value = ParseHex(text);
  if (!value || text.size() != kRgbDigits) ThrowDamaged("a drawing colour is not RGB hex");
  return *value;
}

// ReadDrawingColor uses the first child with one of these names, so any other element before it
// does not stop the search.
bool IsColorElement(std::string_view name) {
  return name == "srgbClr" || name == "schemeClr" || name == "sysClr" || name == "prstClr" || name == "scrgbClr" ||
         name == "hslClr";
}

// scrgbClr and hslClr return a default colour with no modifiers. For the other kinds every element
// child is recorded as a modifier by local name with its val: <lumMod val="75000"/> gives
// {"lumMod", 75000}, and a missing val gives 0.
DrawingColor ReadColorElement(const pugi::xml_node& node) {
  DrawingColor color;
  const std::string_view name = LocalName(node);
  if (name == "srgbClr") {
    color.kind = DrawingColor::Kind::Rgb;
    color.rgb = Rgb(node, "val");
  } else if (name == "schemeClr") {
    color.kind = DrawingColor::Kind::Scheme;
    color.name = Text(node, "val");
  } else if (name == "sysClr") {
    color.kind = DrawingColor::Kind::System;
    color.name = Text(node, "val");
    if (Attr(node, "lastClr")) color.rgb = Rgb(node, "lastClr");
  } else if (name == "prstClr") {
    color.kind = DrawingColor::Kind::Preset;
    color.name = Text(node, "val");
  } else {
    return color;  // scrgbClr and hslClr are not used by the spreadsheet's own shapes
  }
  for (pugi::xml_node modifier : node.children())
    if (modifier.type() == pugi::node_element)
      color.modifiers.push_back({std::string(LocalName(modifier)),
                                 static_cast<std::int32_t>(Int(modifier, "val", 0, INT32_MIN, INT32_MAX))});
  return color;
}

// The three attributes are kept as text, each empty when absent.
LineEnd ReadLineEnd(const pugi::xml_node& node) {
  return LineEnd{Text(node, "type"), Text(node, "w"), Text(node, "len")};
}

// A missing node gives a format with every field unset. Size and baseline are set only when their
// attribute is present, so an absent sz stays distinct from 0.
TextRunFormat ReadRunFormat(const pugi::xml_node& node) {
  TextRunFormat format;
  if (!node) return format;
  format.bold = OptBool(node, "b");
  format.italic = OptBool(node, "i");
  if (Attr(node, "sz"))
    format.size = static_cast<double>(Int(node, "sz", 0, 0, kMaxFontHundredths)) / kHundredthsPerPoint;
  format.underline = Text(node, "u");
  format.strike = Text(node, "strike");
  if (Attr(node, "baseline"))
    format.baseline = static_cast<std::int32_t>(Int(node, "baseline", 0, INT32_MIN, INT32_MAX));
  format.latinFont = Text(Child(node, "latin"), "typeface");
  if (pugi::xml_node fill = Child(node, "solidFill")) format.color = ReadDrawingColor(fill);
  return format;
}

// r and fld children become runs with their t text. br becomes an empty run flagged as a break.
// Other children, such as pPr and endParaRPr, add nothing.
Paragraph ReadParagraph(const pugi::xml_node& node) {
  Paragraph paragraph;
  paragraph.align = Text(Child(node, "pPr"), "algn");
  paragraph.defaults = ReadRunFormat(Child(Child(node, "pPr"), "defRPr"));
  for (pugi::xml_node item : node.children()) {
    const std::string_view name = LocalName(item);
    if (name == "r" || name == "fld")
      paragraph.runs.push_back({ElementText(Child(item, "t")), ReadRunFormat(Child(item, "rPr")), false});
    else if (name == "br")
      paragraph.runs.push_back({std::string(), ReadRunFormat(Child(item, "rPr")), true});
  }
  return paragraph;
}

// given marks that the reference element was present. The keywords none, major and minor map to 0,
// 1 and 2; any other idx is read as a number, defaulting to 0.
StyleReference ReadStyleReference(const pugi::xml_node& node) {
  StyleReference reference;
  if (!node) return reference;
  reference.given = true;
  const std::string index = Text(node, "idx");
  if (index == "none" || index == "major" || index == "minor")
    reference.index = index == "none" ? 0 : index == "major" ? 1 : 2;
  else
    reference.index = UInt(node, "idx", 0);
  reference.color = ReadDrawingColor(node);
  return reference;
}

}  // namespace

// Returns the first colour child, or a default colour when the parent has none or is empty.
DrawingColor ReadDrawingColor(const pugi::xml_node& parent) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && IsColorElement(LocalName(child))) return ReadColorElement(child);
  return {};
}

// The first child naming a fill decides the kind and the loop stops there; elements before it are
// skipped. With no such child the fill keeps its default kind. Gradient stop positions must lie in
// 0..100000.
DrawingFill ReadDrawingFill(const pugi::xml_node& properties) {
  DrawingFill fill;
  for (pugi::xml_node child : properties.children()) {
    const std::string_view name = LocalName(child);
    if (name == "noFill") {
      fill.kind = DrawingFill::Kind::None;
    } else if (name == "solidFill") {
      fill.kind = DrawingFill::Kind::Solid;
      fill.color = ReadDrawingColor(child);
    } else if (name == "gradFill") {
      fill.kind = DrawingFill::Kind::Gradient;
      for (pugi::xml_node stop : Child(child, "gsLst").children())
        if (Is(stop, "gs"))
          fill.stops.push_back({static_cast<std::int32_t>(Int(stop, "pos", 0, 0, 100000)), ReadDrawingColor(stop)});
    } else if (name == "pattFill") {
      fill.kind = DrawingFill::Kind::Pattern;
      fill.pattern = Text(child, "prst");
      fill.color = ReadDrawingColor(Child(child, "fgClr"));
      fill.background = ReadDrawingColor(Child(child, "bgClr"));
    } else if (name == "blipFill") {
      fill.kind = DrawingFill::Kind::Picture;
    } else if (name == "grpFill") {
      fill.kind = DrawingFill::Kind::Group;
    } else {
      continue;
    }
    break;
  }
  return fill;
}

// given separates a present <ln> from an absent one. Width is set only when w is present and must
// not exceed kMaxLineWidth. The line's fill is found by the same first-fill rule as a shape's.
LineFormat ReadLine(const pugi::xml_node& ln) {
  LineFormat line;
  if (!ln) return line;
  line.given = true;
  if (Attr(ln, "w")) line.width = Int(ln, "w", 0, 0, kMaxLineWidth);
  line.compound = Text(ln, "cmpd");
  line.cap = Text(ln, "cap");
  line.fill = ReadDrawingFill(ln);
  line.dash = Text(Child(ln, "prstDash"), "val");
  line.head = ReadLineEnd(Child(ln, "headEnd"));
  line.tail = ReadLineEnd(Child(ln, "tailEnd"));
  return line;
}

// Each of the four references is read independently, so a missing lnRef leaves only that reference
// with given unset.
ShapeStyle ReadShapeStyle(const pugi::xml_node& style) {
  return ShapeStyle{ReadStyleReference(Child(style, "lnRef")), ReadStyleReference(Child(style, "fillRef")),
                    ReadStyleReference(Child(style, "effectRef")), ReadStyleReference(Child(style, "fontRef"))};
}

// Rotation uses the same ±one-turn bound as transforms. The list defaults come only from the first
// level's defRPr, and paragraphs keep their order.
TextBody ReadTextBody(const pugi::xml_node& txBody) {
  TextBody body;
  if (!txBody) return body;
  body.given = true;
  const pugi::xml_node properties = Child(txBody, "bodyPr");
  body.anchor = Text(properties, "anchor");
  body.vertical = Text(properties, "vert");
  body.wrap = Text(properties, "wrap");
  body.rotation = static_cast<std::int32_t>(Int(properties, "rot", 0, -kMaxAngle, kMaxAngle));
  body.listDefaults = ReadRunFormat(Child(Child(Child(txBody, "lstStyle"), "lvl1pPr"), "defRPr"));
  for (pugi::xml_node paragraph : txBody.children())
    if (Is(paragraph, "p")) body.paragraphs.push_back(ReadParagraph(paragraph));
  return body;
}

// Without xfrm every field keeps its default. Otherwise each coordinate defaults to 0 when its
// element or attribute is missing and must lie within ±kMaxCoordinate.
Transform ReadTransform(const pugi::xml_node& xfrm) {
  Transform transform;
  if (!xfrm) return transform;
  transform.rotation = static_cast<std::int32_t>(Int(xfrm, "rot", 0, -kMaxAngle, kMaxAngle));
  transform.flipH = Bool(xfrm, "flipH", false);
  transform.flipV = Bool(xfrm, "flipV", false);
  const pugi::xml_node off = Child(xfrm, "off"), ext = Child(xfrm, "ext");
  transform.x = Coordinate(off, "x");
  transform.y = Coordinate(off, "y");
  transform.width = Coordinate(ext, "cx");
  transform.height = Coordinate(ext, "cy");
  const pugi::xml_node childOff = Child(xfrm, "chOff"), childExt = Child(xfrm, "chExt");
  transform.childX = Coordinate(childOff, "x");
  transform.childY = Coordinate(childOff, "y");
  transform.childWidth = Coordinate(childExt, "cx");
  transform.childHeight = Coordinate(childExt, "cy");
  return transform;
}

}  // namespace plat::xl::detail
