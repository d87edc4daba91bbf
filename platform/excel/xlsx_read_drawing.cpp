// A drawing part (xdr:wsDr): each anchor with the one object it holds, the
// kinds of shape, the images of pictures (read into the book's media) and the
// chart parts of charts. Groups nest at most kMaxGroupDepth deep.
#include <string_view>

#include "platform/excel/xlsx_read_parts.h"
#include "platform/excel/xlsx_reader.h"
#include "platform/excel/xlsx_xml.h"

namespace plat::xl::detail {
namespace {

// Bound on every offset, position and extent read here, so that later arithmetic on them stays far
// from int64 overflow.
constexpr std::int64_t kMaxOffset = 1LL << 40;
// A graphicData element with this uri and a chart child is read as a chart; any other graphic
// frame is kept as an opaque Graphic.
constexpr char kChartUri[] = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// What reading one drawing part needs besides the node.
struct DrawingReader {
  // The fields are references, so a DrawingReader must not outlive the context, part name and
  // relationships it was built from. ReadDrawingPart builds it from its locals.
  ReadContext& context;
  const std::string& part;
  const std::vector<Relationship>& rels;
};

// Any text that ParseInt rejects, or a value outside [min, max], throws Damaged naming the
// element.
std::int64_t ElementInt(const pugi::xml_node& node, std::int64_t min, std::int64_t max) {
  const std::optional<std::int64_t> value = ParseInt(ElementText(node));
  if (!value || *value < min || *value > max)
    ThrowDamaged("the drawing value <" + std::string(LocalName(node)) + "> is not valid");
  return *value;
}

// A missing corner throws. The column must lie in 0..kMaxColumns-1, the row in 0..kMaxRows-1 and
// each offset within ±kMaxOffset; any child that ElementInt refuses throws.
DrawingMarker ReadMarker(const pugi::xml_node& node) {
  DrawingMarker marker;
  if (!node) ThrowDamaged("a drawing anchor has no corner");
  marker.column = static_cast<std::uint32_t>(ElementInt(Child(node, "col"), 0, kMaxColumns - 1));
  marker.columnOffset = ElementInt(Child(node, "colOff"), -kMaxOffset, kMaxOffset);
  marker.row = static_cast<std::uint32_t>(ElementInt(Child(node, "row"), 0, kMaxRows - 1));
  marker.rowOffset = ElementInt(Child(node, "rowOff"), -kMaxOffset, kMaxOffset);
  return marker;
}

// Empty or unrecognised text falls back to TwoCell.
AnchorKind EditAs(const std::string& text) {
  if (text == "oneCell") return AnchorKind::OneCell;
  if (text == "absolute") return AnchorKind::Absolute;
  return AnchorKind::TwoCell;
}

// The kind comes from the element's local name. editAs is read only for two-cell anchors; the
// others use their own kind. from is read for every kind except absolute, and to only for
// two-cell. pos and ext are read for every kind, with 0 as the default.
Anchor ReadAnchor(const pugi::xml_node& node) {
  Anchor anchor;
  const std::string_view name = LocalName(node);
  anchor.kind = name == "oneCellAnchor" ? AnchorKind::OneCell
                : name == "absoluteAnchor" ? AnchorKind::Absolute
                                           : AnchorKind::TwoCell;
  anchor.editAs = anchor.kind == AnchorKind::TwoCell ? EditAs(Text(node, "editAs")) : anchor.kind;
  if (anchor.kind != AnchorKind::Absolute) anchor.from = ReadMarker(Child(node, "from"));
  if (anchor.kind == AnchorKind::TwoCell) anchor.to = ReadMarker(Child(node, "to"));
  const pugi::xml_node pos = Child(node, "pos"), ext = Child(node, "ext");
  anchor.x = Int(pos, "x", 0, -kMaxOffset, kMaxOffset);
  anchor.y = Int(pos, "y", 0, -kMaxOffset, kMaxOffset);
  anchor.width = Int(ext, "cx", 0, 0, kMaxOffset);
  anchor.height = Int(ext, "cy", 0, 0, kMaxOffset);
  return anchor;
}

// The non-visual properties (cNvPr) inside the object's nv...Pr element.
void ReadIdentity(const pugi::xml_node& object, Shape& shape) {
  // When several nv… children exist the last one's cNvPr wins. With none, properties stays an
  // empty node and each field takes the default given here.
  pugi::xml_node properties;
  for (pugi::xml_node child : object.children())
    if (child.type() == pugi::node_element && LocalName(child).starts_with("nv")) properties = Child(child, "cNvPr");
  shape.id = UInt(properties, "id", 0);
  shape.name = Text(properties, "name");
  shape.description = Text(properties, "descr");
  shape.hidden = Bool(properties, "hidden", false);
}

// A preset guide whose formula is "val 50000" gets the value 50000; any other formula keeps value
// unset. Custom geometry turns only an AutoShape into a Freeform, so a text box with custGeom
// stays a TextBox. Fill and line are read whichever geometry is given.
void ReadGeometry(const pugi::xml_node& spPr, Shape& shape) {
  shape.transform = ReadTransform(Child(spPr, "xfrm"));
  if (pugi::xml_node preset = Child(spPr, "prstGeom")) {
    shape.preset = Text(preset, "prst");
    for (pugi::xml_node guide : Child(preset, "avLst").children()) {
      if (!Is(guide, "gd")) continue;
      Adjustment adjustment{Text(guide, "name"), Text(guide, "fmla"), std::nullopt};
      if (adjustment.formula.starts_with("val ")) adjustment.value = ParseInt(adjustment.formula.substr(4));
      shape.adjustments.push_back(std::move(adjustment));
    }
  } else if (Child(spPr, "custGeom") && shape.kind == ShapeKind::AutoShape) {
    shape.kind = ShapeKind::Freeform;
  }
  shape.fill = ReadDrawingFill(spPr);
  shape.line = ReadLine(Child(spPr, "ln"));
}

void ReadConnection(const pugi::xml_node& node, std::optional<ConnectionPoint>& point) {
  // An absent element leaves point unset, so an unconnected end stays nullopt.
  if (node) point = ConnectionPoint{UInt(node, "id", 0), UInt(node, "idx", 0)};
}

// Both an unknown id and an external relationship throw, because the caller needs a part inside
// the package.
const Relationship& Target(const DrawingReader& reader, const pugi::xml_node& node, std::string_view attribute) {
  const Relationship* rel = FindById(reader.rels, Text(node, attribute));
  if (!rel || rel->external) ThrowDamaged("the drawing " + reader.part + " refers to a part it does not have");
  return *rel;
}

// book.media is shared by every drawing of the book and keyed by part name. An image used by
// several pictures is therefore read, and counted against the package's total limit, only once.
void ReadPicture(const DrawingReader& reader, const pugi::xml_node& object, Shape& shape) {
  const pugi::xml_node blip = Child(Child(object, "blipFill"), "blip");
  if (!Attr(blip, "embed")) return;  // a linked picture has no image in the package
  shape.mediaPart = Target(reader, blip, "embed").target;
  auto& media = reader.context.book.media;
  if (!media.contains(shape.mediaPart)) {
    const std::string bytes = reader.context.package.Read(shape.mediaPart);
    media.emplace(shape.mediaPart, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
}

// A chart's part must exist, so a dangling chart reference throws instead of leaving an empty
// chart. The chart XML is kept as text in book.charts, keyed by part name and read once per book.
void ReadGraphicFrame(const DrawingReader& reader, const pugi::xml_node& object, Shape& shape) {
  shape.transform = ReadTransform(Child(object, "xfrm"));
  const pugi::xml_node data = Child(Child(object, "graphic"), "graphicData");
  const pugi::xml_node chart = Child(data, "chart");
  if (Text(data, "uri") != kChartUri || !chart) {
    shape.kind = ShapeKind::Graphic;
    return;
  }
  shape.kind = ShapeKind::Chart;
  shape.chartPart = Target(reader, chart, "id").target;
  if (!reader.context.package.Has(shape.chartPart)) ThrowDamaged("the chart part " + shape.chartPart + " is missing");
  auto& charts = reader.context.book.charts;
  if (!charts.contains(shape.chartPart)) charts.emplace(shape.chartPart, reader.context.package.Read(shape.chartPart));
}

// Declared ahead because ReadGroup and ReadObject call each other.
std::optional<Shape> ReadObject(const DrawingReader& reader, const pugi::xml_node& object, int depth);

void ReadGroup(const DrawingReader& reader, const pugi::xml_node& object, Shape& shape, int depth) {
  // Top-level objects are read at depth 0 and each group's members one deeper. A group is refused
  // once its depth reaches kMaxGroupDepth, which bounds the recursion. Members that are not
  // shapes, such as grpSpPr and nvGrpSpPr, give nullopt and are skipped.
  if (depth >= kMaxGroupDepth) ThrowDamaged("the groups of " + reader.part + " nest too deep");
  shape.transform = ReadTransform(Child(Child(object, "grpSpPr"), "xfrm"));
  for (pugi::xml_node child : object.children())
    if (std::optional<Shape> member = ReadObject(reader, child, depth + 1)) shape.children.push_back(std::move(*member));
}

// The kind-specific step runs before the common steps, so ReadGeometry sees the final kind when it
// decides on Freeform. An element that is not a shape gives nullopt, which lets callers skip
// clientData and group properties. When spPr is present its xfrm replaces any transform set
// earlier.
std::optional<Shape> ReadObject(const DrawingReader& reader, const pugi::xml_node& object, int depth) {
  const std::string_view name = LocalName(object);
  Shape shape;
  if (name == "sp") {
    shape.kind = Bool(Child(Child(object, "nvSpPr"), "cNvSpPr"), "txBox", false) ? ShapeKind::TextBox
                                                                                 : ShapeKind::AutoShape;
  } else if (name == "cxnSp") {
    shape.kind = ShapeKind::Connector;
    const pugi::xml_node connection = Child(Child(object, "nvCxnSpPr"), "cNvCxnSpPr");
    ReadConnection(Child(connection, "stCxn"), shape.start);
    ReadConnection(Child(connection, "endCxn"), shape.end);
  } else if (name == "pic") {
    shape.kind = ShapeKind::Picture;
    ReadPicture(reader, object, shape);
  } else if (name == "graphicFrame") {
    ReadGraphicFrame(reader, object, shape);
  } else if (name == "grpSp") {
    shape.kind = ShapeKind::Group;
    ReadGroup(reader, object, shape, depth);
  } else {
    return std::nullopt;
  }
  ReadIdentity(object, shape);
  if (pugi::xml_node spPr = Child(object, "spPr")) ReadGeometry(spPr, shape);
  shape.style = ReadShapeStyle(Child(object, "style"));
  shape.text = ReadTextBody(Child(object, "txBody"));
  return shape;
}

// The anchors of the drawing, looking into mc:AlternateContent (its first
// choice, else its fallback) as a reader of the newest format does.
void CollectAnchors(const pugi::xml_node& parent, std::vector<pugi::xml_node>& anchors, int depth = 0) {
  if (depth >= kMaxGroupDepth) ThrowDamaged("the alternate contents of a drawing nest too deep");
  for (pugi::xml_node node : parent.children()) {
    if (Is(node, "twoCellAnchor") || Is(node, "oneCellAnchor") || Is(node, "absoluteAnchor")) {
      anchors.push_back(node);
    } else if (Is(node, "AlternateContent")) {
      const pugi::xml_node choice = Child(node, "Choice");
      CollectAnchors(choice ? choice : Child(node, "Fallback"), anchors, depth + 1);
    }
  }
}

}  // namespace

// Parses the part, loads its relationships, then gathers the anchors, including those inside
// AlternateContent. For each anchor it turns the first child that ReadObject recognises into one
// DrawingObject; an anchor holding no recognised object is dropped. Any Damaged thrown on the way
// ends the whole read.
std::vector<DrawingObject> ReadDrawingPart(ReadContext& context, const std::string& part) {
  pugi::xml_document doc;
  ParseXml(doc, context.package.Read(part), part);
  const pugi::xml_node root = Root(doc, "wsDr", part);
  const std::vector<Relationship> rels = ReadRelationships(context.package, part);
  const DrawingReader reader{context, part, rels};
  std::vector<pugi::xml_node> anchors;
  CollectAnchors(root, anchors);
  std::vector<DrawingObject> objects;
  for (const pugi::xml_node& node : anchors) {
    for (pugi::xml_node object : node.children()) {
      std::optional<Shape> shape = ReadObject(reader, object, 0);
      if (!shape) continue;
      objects.push_back(DrawingObject{ReadAnchor(node), std::move(*shape)});
      // Only one object per anchor is taken; later children such as clientData are not examined.
      break;
    }
  }
  return objects;
}

}  // namespace plat::xl::detail
