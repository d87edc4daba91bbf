#pragma once
// Worksheet.Shapes and the objects behind a Shape: views over the sheet's
// drawing (and its notes) in the workbook model. Within the platform only.
#include <memory>
#include <vector>

#include "platform/excel/excel_range.h"
#include "platform/excel/shape_geometry.h"

namespace plat {

struct ExcelSession;

// A shape as the object model lists it: a stored one, or a note's made for
// the listing (held by `owned`), and its box in points.
struct ShapeEntry {
  std::shared_ptr<const xl::Shape> owned;
  const xl::Shape* shape = nullptr;
  xl::ShapeBox box;
};

// The sheet's shapes in the order Shapes lists them: the drawing's objects,
// then the notes' boxes ("Comment 1", ...).
std::vector<ShapeEntry> SheetShapes(const SheetPlace& place);

IDispatch* NewShapesView(std::shared_ptr<ExcelSession> session, SheetPlace place);
IDispatch* NewShapeView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry);
// A group's GroupItems: its direct members, boxes mapped through its child space.
IDispatch* NewGroupItems(std::shared_ptr<ExcelSession> session, SheetPlace place, const ShapeEntry& group);

// Shape.Line, Fill, Adjustments, ConnectorFormat, Chart and TextFrame.
IDispatch* NewLineFormat(std::shared_ptr<ExcelSession> session, const xl::Workbook& book, const xl::Shape& shape);
IDispatch* NewFillFormat(std::shared_ptr<ExcelSession> session, const xl::Workbook& book, const xl::Shape& shape);
IDispatch* NewAdjustments(std::shared_ptr<ExcelSession> session, std::vector<float> values);
IDispatch* NewConnectorFormat(std::shared_ptr<ExcelSession> session, const xl::Shape& shape);
IDispatch* NewChartView(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry);
IDispatch* NewTextFrame(std::shared_ptr<ExcelSession> session, SheetPlace place, ShapeEntry entry);

// MsoTriState of a flag.
inline LONG TriState(bool flag) { return flag ? -1 : 0; }

}  // namespace plat
