/*
 * Turns one Excel Shape into a ShapeTransferRecord through automation property gets. ReadKind must
 * fill AutoShapeType, Type and Connector first, because KindOf classifies from those fields alone.
 * The kind then decides which reads follow: arrowheads, connector type, adjustments, line and
 * fill, text and font. Each value is fetched by first getting its nested object (Line, Fill,
 * ConnectorFormat, Adjustments, TextFrame, Font) and then the value, with Int and Real wrapping a
 * get and its conversion. GetShapeStringProperty is the one read that finds its member by name at
 * run time.
 */
#include "addin/shape_reads.h"

#include <initializer_list>

#include "addin/automation_values.h"
#include "common/office_shape_kinds.h"
#include "platform/com/invoke.h"
#include "platform/excel/excel_dispid.h"

namespace {

namespace id = excel_dispid;
namespace line = excel_dispid::line_format;
namespace fill = excel_dispid::fill_format;
using automation::Value;
using shape_read::Kind;

// Connector types whose first adjustment is read; any other type leaves adjustment1 as it was.
constexpr std::int32_t kConnectorElbow = 2;
constexpr std::int32_t kConnectorCurve = 3;

bool IsOneOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
  for (const std::int32_t v : values)
    if (v == value) return true;
  return false;
}

// Arrows are every AutoShapeType from kShapeRightArrow to kShapeDownArrow inclusive, so those
// constants must stay consecutive. A mixed type is a connector only when Connector is set.
Kind KindOfAutoShape(std::int32_t autoShape, bool connector) {
  if (autoShape == kShapeMixed) return connector ? Kind::kConnector : Kind::kUnsupported;
  if (IsOneOf(autoShape, {kShapeRectangle, kShapeRoundedRectangle, kShapeOctagon, kShapeIsoscelesTriangle,
                          kShapeOval, kShapeHexagon}))
    return Kind::kOutline;
  if (autoShape == kShapeArc || (autoShape >= kShapeRightArrow && autoShape <= kShapeDownArrow))
    return Kind::kTwoAdjustments;
  return Kind::kUnsupported;
}

// Gets the member with any arguments and converts the result to a 32-bit int; Real below does the
// same for a double.
std::int32_t Int(COleDispatchDriver& object, DISPID member, std::initializer_list<VARIANT> args = {}) {
  Value value;
  automation::Get(object, member, value, args);
  return automation::ToInt32(*value);
}

double Real(COleDispatchDriver& object, DISPID member, std::initializer_list<VARIANT> args = {}) {
  Value value;
  automation::Get(object, member, value, args);
  return automation::ToDouble(*value);
}

// A ColorFormat's RGB below a line or fill.
std::int32_t ForeColor(COleDispatchDriver& format, DISPID member) {
  // Two gets: the format's color object, then its RGB.
  COleDispatchDriver color = automation::ObjectOf(format, member);
  return Int(color, id::color_format::kRGB);
}

double Adjustment(COleDispatchDriver& adjustments, LONG index) {
  // Adjustments are numbered from 1; the index goes as a VT_I4 argument.
  return Real(adjustments, id::adjustments::kItem, {plat::MakeVariantI4(index)});
}

void ReadArrowheads(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  COleDispatchDriver format = automation::ObjectOf(shape, id::kLine);
  record.beginArrowheadStyle = Int(format, line::kBeginArrowheadStyle);
  record.beginArrowheadLength = Int(format, line::kBeginArrowheadLength);
  record.beginArrowheadWidth = Int(format, line::kBeginArrowheadWidth);
  record.endArrowheadStyle = Int(format, line::kEndArrowheadStyle);
  record.endArrowheadLength = Int(format, line::kEndArrowheadLength);
  record.endArrowheadWidth = Int(format, line::kEndArrowheadWidth);
}

void ReadConnector(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  // Connectors carry arrowheads as lines do, so they share this read.
  ReadArrowheads(shape, record);
  COleDispatchDriver format = automation::ObjectOf(shape, id::kConnectorFormat);
  record.connectorType = Int(format, id::connector_format::kType);
  if (record.connectorType == kConnectorElbow || record.connectorType == kConnectorCurve) {
    COleDispatchDriver adjustments = automation::ObjectOf(shape, id::kAdjustments);
    record.adjustment1 = Adjustment(adjustments, 1);
  }
}

void ReadOutlineAdjustment(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  const std::int32_t autoShape = record.autoShapeType;
  // Plain rectangles, ovals and text-box rectangles have no adjustment to read.
  if (!IsOneOf(autoShape, {kShapeRoundedRectangle, kShapeOctagon, kShapeIsoscelesTriangle, kShapeHexagon}))
    return;
  COleDispatchDriver adjustments = automation::ObjectOf(shape, id::kAdjustments);
  // A rounded rectangle always has its corner; the polygons only when listed.
  if (autoShape == kShapeRoundedRectangle || Int(adjustments, id::adjustments::kCount) > 0)
    record.adjustment1 = Adjustment(adjustments, 1);
}

void ReadFont(COleDispatchDriver& textFrame, ShapeTransferRecord& record) {
  // Characters(1, 1) spans the first character only, so a text in several fonts reports that
  // character's font.
  COleDispatchDriver first = automation::ObjectOf(textFrame, id::kCharacters,
                                                  {plat::MakeVariantI4(1), plat::MakeVariantI4(1)});
  COleDispatchDriver font = automation::ObjectOf(first, id::kFont);
  Value bold, italic, name;
  automation::Get(font, id::kBold, bold);
  automation::Get(font, id::kItalic, italic);
  // Bold and italic go through ToFlag, while the other font values go through Int and Real.
  record.bold = automation::ToFlag(*bold);
  record.italic = automation::ToFlag(*italic);
  record.fontUnderline = Int(font, id::kUnderline);
  record.fontSize = Real(font, id::kSize);
  record.fontColor = Int(font, id::kColor);
  automation::Get(font, id::kName, name);
  record.fontName = automation::ToText(*name);
}

}  // namespace

namespace shape_read {

Kind KindOf(const ShapeTransferRecord& record) {
  const std::int32_t autoShape = record.autoShapeType;
  // A Type picture with AutoShapeType rectangle is kOtherPicture, while a text box whose
  // AutoShapeType is anything but rectangle is kUnsupported.
  switch (record.type) {
    case kTypeGroup: return autoShape == kShapeMixed ? Kind::kGroup : Kind::kUnsupported;
    case kTypeLine: return autoShape == kShapeMixed ? Kind::kLine : Kind::kUnsupported;
    case kTypeChart: return autoShape == kShapeMixed ? Kind::kChart : Kind::kUnsupported;
    case kTypePicture: return autoShape == kShapeMixed ? Kind::kPicture : Kind::kOtherPicture;
    case kTypeTextBox: return autoShape == kShapeRectangle ? Kind::kOutline : Kind::kUnsupported;
    case kTypeAutoShape: return KindOfAutoShape(autoShape, record.connector != 0);
    default: return Kind::kUnsupported;
  }
}

void ReadKind(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  // Must run before KindOf, which reads only these three fields.
  record.autoShapeType = Int(shape, id::kAutoShapeType);
  record.type = Int(shape, id::kType);
  record.connector = Int(shape, id::kConnector);
}

std::int32_t ReadId(COleDispatchDriver& shape) { return Int(shape, id::kId); }

std::int32_t ReadType(COleDispatchDriver& shape) { return Int(shape, id::kType); }

std::string ReadName(COleDispatchDriver& shape) {
  Value name;
  automation::Get(shape, id::kName, name);
  return automation::ToText(*name);
}

// Office reports true as -1, so any non-zero value counts as visible.
bool ReadVisible(COleDispatchDriver& shape) { return Int(shape, id::kVisible) != 0; }

// The first failing get throws before the box is returned, so no half-read box reaches the caller.
Box ReadBox(COleDispatchDriver& shape) {
  Box box;
  box.left = Real(shape, id::kLeft);
  box.top = Real(shape, id::kTop);
  box.width = Real(shape, id::kWidth);
  box.height = Real(shape, id::kHeight);
  box.rotation = Real(shape, id::kRotation);
  return box;
}

void ReadFlips(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  record.horizontalFlip = Int(shape, id::kHorizontalFlip);
  record.verticalFlip = Int(shape, id::kVerticalFlip);
}

void ReadKindValues(COleDispatchDriver& shape, Kind kind, ShapeTransferRecord& record) {
  // Groups, both picture kinds, charts and unsupported shapes read nothing here.
  switch (kind) {
    case Kind::kLine: ReadArrowheads(shape, record); return;
    case Kind::kConnector: ReadConnector(shape, record); return;
    case Kind::kOutline: ReadOutlineAdjustment(shape, record); return;
    case Kind::kTwoAdjustments: {
      COleDispatchDriver adjustments = automation::ObjectOf(shape, id::kAdjustments);
      record.adjustment1 = Adjustment(adjustments, 1);
      record.adjustment2 = Adjustment(adjustments, 2);
      return;
    }
    default: return;
  }
}

// Only the ForeColor of each format is read as its color.
void ReadLineAndFill(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  COleDispatchDriver lineFormat = automation::ObjectOf(shape, id::kLine);
  record.lineWeight = Real(lineFormat, line::kWeight);
  record.lineTransparency = Real(lineFormat, line::kTransparency);
  record.lineDashStyle = Int(lineFormat, line::kDashStyle);
  record.lineVisible = Int(lineFormat, line::kVisible);
  record.lineColor = ForeColor(lineFormat, line::kForeColor);
  COleDispatchDriver fillFormat = automation::ObjectOf(shape, id::kFill);
  record.fillTransparency = Real(fillFormat, fill::kTransparency);
  record.fillVisible = Int(fillFormat, fill::kVisible);
  record.fillColor = ForeColor(fillFormat, fill::kForeColor);
}

void ReadText(COleDispatchDriver& shape, ShapeTransferRecord& record) {
  COleDispatchDriver textFrame = automation::ObjectOf(shape, id::kTextFrame);
  // A shape without a text frame or characters object keeps no text or font.
  if (!textFrame.m_lpDispatch) return;
  COleDispatchDriver characters = automation::ObjectOf(textFrame, id::kCharacters);
  if (!characters.m_lpDispatch) return;
  std::u16string text = GetShapeStringProperty(characters);
  // An empty text leaves the font and alignment fields as they were.
  if (text.empty()) return;
  record.text = std::move(text);  // the record keeps its first 2,047 units
  ReadFont(textFrame, record);
  record.textHorizontalAlignment = Int(textFrame, id::kHorizontalAlignment);
  record.textVerticalAlignment = Int(textFrame, id::kVerticalAlignment);
}

}  // namespace shape_read

std::u16string GetShapeStringProperty(COleDispatchDriver& characters) {
  if (!characters.m_lpDispatch) return {};
  DISPID text = 0;
  // The Text member is looked up by name on each call.
  if (FAILED(plat::DispidOfName(characters.m_lpDispatch, "Text", &text))) return {};
  Value value;
  automation::Get(characters, text, value);
  // Anything but a non-null BSTR gives an empty text.
  if ((*value).vt != VT_BSTR || !(*value).bstrVal) return {};
  return std::u16string((*value).bstrVal);
}
