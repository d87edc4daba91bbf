/*
 * Turns one shape transfer record into a drawing shape. Records with any non-finite number are
 * dropped first, then MakeShape classifies the rest into a line, connector, polygon, oval, arc or
 * picture shape. It copies line or fill attributes through TakeLine, TakeFill or TakeOutline.
 * Shapes of kinds that carry text also fill a CGrdCell through ReadShapeText, which is appended to
 * the table's shapeTexts, while the shape itself goes back to the caller. ReadShapeText applies
 * Office's fixed alignments for some auto shapes and scales the font size by the setup's factor.
 */
#include "cad/excel/shape_record_reader.h"

#include <cmath>
#include <initializer_list>

#include "cad/model/shapes/arc_shape.h"
#include "cad/model/shapes/connector_shape.h"
#include "cad/model/table/excel_enums.h"
#include "cad/model/table/gridora.h"
#include "cad/model/shapes/line_shape.h"
#include "cad/model/shapes/oval_shape.h"
#include "cad/model/shapes/picture_shape.h"
#include "cad/model/shapes/polygon_shape.h"
#include "cad/model/util/uti_func.h"
#include "common/office_shape_kinds.h"

namespace {

// An oval's text sits in the square inscribed in it: 0.7071 of each side.
constexpr double kOvalTextShare = 0.7071;

bool IsOneOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
  for (std::int32_t v : values)
    if (v == value) return true;
  return false;
}

// Every number the receiver reads; a damaged record is not drawn.
bool HasFiniteNumbers(const ShapeTransferRecord& r) {
  // Any NaN or infinity rejects the whole record, even in a field that its kind of shape does not
  // use.
  for (double value : {r.left, r.top, r.width, r.height, r.negatedRotation, r.fontSize,
                       r.lineWeight, r.fillTransparency, r.adjustment1, r.adjustment2})
    if (!std::isfinite(value)) return false;
  return true;
}

void TakeLine(CLineShape& line, const ShapeTransferRecord& r) {
  line.lineColor = r.lineColor;
  line.lineVisible = r.lineVisible;
  line.SetDashStyle(r.lineDashStyle);
  line.lineWeight = r.lineWeight;
  line.beginHeadStyle = r.beginArrowheadStyle;
  line.beginHeadLength = r.beginArrowheadLength;
  line.beginHeadWidth = r.beginArrowheadWidth;
  line.endHeadStyle = r.endArrowheadStyle;
  line.endHeadLength = r.endArrowheadLength;
  line.endHeadWidth = r.endArrowheadWidth;
}

// A template, so polygons and ovals share the same copying of line and fill fields.
template <typename Shape>
void TakeFill(Shape& shape, const ShapeTransferRecord& r) {
  shape.lineVisible = r.lineVisible;
  shape.lineColor = r.lineColor;
  shape.fillColor = r.fillColor;
  shape.fillTransparency = r.fillTransparency;
  shape.fillVisible = r.fillVisible;
  shape.lineWeight = r.lineWeight;
}

// Outline only: arcs, and arcs drawn as ovals, take no fill from the record.
void TakeOutline(CGrdShape& shape, const ShapeTransferRecord& r) {
  shape.lineVisible = r.lineVisible;
  shape.lineColor = r.lineColor;
  shape.lineWeight = r.lineWeight;
}

void AddText(CGridora& table, const ShapeTransferRecord& record) {
  CGrdCell cell;
  // The cell is appended only when ReadShapeText returns 1, that is, when the record has text.
  if (ReadShapeText(cell, record, table.setup) != 0) table.shapeTexts.push_back(std::move(cell));
}

// The record's box shrunk to the square inscribed in its oval.
ShapeTransferRecord InsetForOval(ShapeTransferRecord record) {
  // For example, a width of 100 moves left by 100 × 0.2929 / 2 ≈ 14.645 and leaves a width of
  // 70.71, which centres the square.
  record.left += record.width * (1 - kOvalTextShare) / 2;
  record.top += record.height * (1 - kOvalTextShare) / 2;
  record.width *= kOvalTextShare;
  record.height *= kOvalTextShare;
  return record;
}

bool IsPolygon(std::int32_t type, std::int32_t autoShape) {
  // A rectangle is a polygon both as an auto shape and as a text box; the other polygon kinds
  // count only as auto shapes.
  if (autoShape == kShapeRectangle && (type == kTypeAutoShape || type == kTypeTextBox))
    return true;
  return type == kTypeAutoShape &&
         IsOneOf(autoShape, {kShapeRoundedRectangle, kShapeOctagon, kShapeIsoscelesTriangle,
                             kShapeHexagon, kShapeRightArrow, kShapeLeftArrow, kShapeUpArrow,
                             kShapeDownArrow});
}

// The classification by Type, AutoShapeType and Connector: the first test
// that holds decides, so the order of the tests matters.
std::unique_ptr<CGrdShape> MakeShape(const ShapeTransferRecord& r, CGridora& table,
                                     int excelVersion) {
  const std::int32_t type = r.type, autoShape = r.autoShapeType;
  // The record carries the rotation negated, so it is negated back here.
  const double rotation = -r.negatedRotation;
  if (autoShape == kShapeMixed && type == kTypeLine) {
    auto line = std::make_unique<CLineShape>(r.left, r.top, r.width, r.height, rotation,
                                             r.verticalFlip, r.horizontalFlip);
    TakeLine(*line, r);
    return line;
  }
  // A mixed auto shape becomes a connector only when its connector flag is non-zero; adjustment1
  // is passed on to the connector.
  if (type == kTypeAutoShape && autoShape == kShapeMixed && r.connector != 0) {
    auto connector = std::make_unique<CConnectorShape>(r.left, r.top, r.width, r.height, rotation,
                                                       r.verticalFlip, r.horizontalFlip,
                                                       r.connectorType, r.adjustment1);
    TakeLine(*connector, r);
    return connector;
  }
  if (IsPolygon(type, autoShape)) {
    auto polygon = std::make_unique<CPolygonShape>(excelVersion, r.left, r.top, r.width, r.height,
                                                   rotation, r.adjustment1, r.adjustment2,
                                                   autoShape);
    TakeFill(*polygon, r);
    // The four arrows become polygons but never get a text cell.
    if (IsOneOf(autoShape, {kShapeRectangle, kShapeRoundedRectangle, kShapeOctagon,
                            kShapeIsoscelesTriangle, kShapeHexagon}))
      AddText(table, r);
    return polygon;
  }
  if (autoShape == kShapeOval) {
    auto oval = std::make_unique<COvalShape>(r.left, r.top, r.width, r.height, rotation);
    TakeFill(*oval, r);
    AddText(table, InsetForOval(r));
    return oval;
  }
  // An arc whose two adjustments compare equal is drawn as an oval with its fill turned off and
  // only its outline taken.
  if (autoShape == kShapeArc && CUtiFunc::IsEqual(r.adjustment1, r.adjustment2)) {
    auto oval = std::make_unique<COvalShape>(r.left, r.top, r.width, r.height, rotation);
    TakeOutline(*oval, r);
    oval->fillVisible = 0;
    return oval;
  }
  if (autoShape == kShapeArc) {
    auto arc = std::make_unique<CArcShape>(r.left, r.top, r.width, r.height, rotation,
                                           r.adjustment1, r.adjustment2, r.verticalFlip,
                                           r.horizontalFlip);
    TakeOutline(*arc, r);
    return arc;
  }
  // A picture, or a chart with a mixed auto shape type, becomes a picture shape built from the
  // record's image path and type, with no text.
  if (type == kTypePicture || (autoShape == kShapeMixed && type == kTypeChart))
    return std::make_unique<CPictureShape>(r.left, r.top, r.width, r.height, rotation,
                                           r.imagePath, type);
  // Any other kind is not drawn.
  return nullptr;
}

}  // namespace

std::unique_ptr<CGrdShape> ReadShapeRecord(const ShapeTransferRecord& record, CGridora& table,
                                           int excelVersion) {
  if (!HasFiniteNumbers(record)) return nullptr;
  return MakeShape(record, table, excelVersion);
}

int ReadShapeText(CGrdCell& cell, const ShapeTransferRecord& record, const GridoraSetup& setup) {
  std::int32_t horizontal = record.textHorizontalAlignment;
  std::int32_t vertical = record.textVerticalAlignment;
  // These overrides are applied before the empty-text test, but they only matter when the record
  // has text.
  if (record.type == kTypeAutoShape) {
    // Office centres the text of these shapes whatever the frame says.
    if (record.autoShapeType == kShapeOctagon || record.autoShapeType == kShapeHexagon) {
      horizontal = vertical = xlCenter;
    } else if (record.autoShapeType == kShapeIsoscelesTriangle) {
      horizontal = xlCenter;
      vertical = xlBottom;
    }
  }
  // Empty text returns 0 and leaves the cell as it was.
  if (record.text.empty()) return 0;
  cell.SetLeft(record.left);
  cell.SetTop(record.top);
  cell.SetWidth(record.width);
  cell.SetHeight(record.height);
  // The merge size equals the box, so the text spans the whole shape box.
  cell.SetMergeWidth(record.width);
  cell.SetMergeHeight(record.height);
  {
    CGrdCell::LookEdit look = cell.EditLook();
    look->horizontalAlignment = horizontal;
    look->verticalAlignment = vertical;
    look->wrapText = 1;
    CGrdFont& font = look.Font();
    font.bold = record.bold;
    font.italic = record.italic;
    font.color = record.fontColor;
    // Any style other than none or 0 becomes 1; for example, a double underline is stored as a
    // plain underline.
    font.underline =
        (record.fontUnderline != xlUnderlineStyleNone && record.fontUnderline != 0) ? 1 : 0;
    // For example, an 11-point font with a scale factor of 2 gives 22.
    font.size = record.fontSize * setup.GetFontScaleFactor();
    font.name = record.fontName;
  }
  cell.SetText(std::u16string_view(record.text));
  cell.SetAuxText("");
  cell.SetAuxText2("");
  return 1;
}
