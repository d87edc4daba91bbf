#pragma once
// Reading one Excel Shape into its transfer record: its kind, box, line,
// fill, arrowheads, adjustments and text. Every read throws as an automation
// error does; the shape export catches them and drops the shape.
#include <cstdint>
#include <string>

#include "common/transfer_records.h"
#include "platform/com/dispatch_driver.h"

namespace shape_read {

// Office's kinds of shape the export tells apart, by (AutoShapeType, Type)
// and Connector.
enum class Kind {
  kUnsupported,     // sent with its box and kind only
  kGroup,           // its items are walked
  kLine,            // (-2, 9)
  kConnector,       // (-2, 1) with Connector
  kOutline,         // rectangles, ovals, polygons and text boxes with fill and text
  kTwoAdjustments,  // the block arrows and the arc
  kPicture,         // (-2, 13)
  kOtherPicture,    // Type 13 with another AutoShapeType
  kChart,           // (-2, 3)
};
Kind KindOf(const ShapeTransferRecord& record);

// AutoShapeType, Type and Connector into the record.
void ReadKind(COleDispatchDriver& shape, ShapeTransferRecord& record);
std::int32_t ReadId(COleDispatchDriver& shape);
std::int32_t ReadType(COleDispatchDriver& shape);
std::string ReadName(COleDispatchDriver& shape);
bool ReadVisible(COleDispatchDriver& shape);

// Left, Top, Width, Height and Rotation of the shape (single precision,
// widened).
struct Box {
  double left = 0, top = 0, width = 0, height = 0, rotation = 0;
};
Box ReadBox(COleDispatchDriver& shape);

void ReadFlips(COleDispatchDriver& shape, ShapeTransferRecord& record);
// The adjustments and connector values of lines, connectors, rounded
// rectangles, polygons, block arrows and arcs (pictures and charts have none).
void ReadKindValues(COleDispatchDriver& shape, Kind kind, ShapeTransferRecord& record);
// Line and fill of every shape that is sent with its format.
void ReadLineAndFill(COleDispatchDriver& shape, ShapeTransferRecord& record);
// The text of an outline shape and the font of its first character; nothing
// for an empty text.
void ReadText(COleDispatchDriver& shape, ShapeTransferRecord& record);

}  // namespace shape_read

// The Text of an Excel Characters object, read by its name through
// IDispatch; empty when it is not a string.
std::u16string GetShapeStringProperty(COleDispatchDriver& characters);
