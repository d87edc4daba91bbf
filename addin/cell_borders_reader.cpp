// The border reader: four edges, then (for the cell's own borders) the two
// diagonals.
#include "addin/cell_format_readers.h"
#include "platform/excel/excel_dispid.h"

namespace {

namespace id = excel_dispid;
using automation::Value;

constexpr std::int32_t xlContinuous = 1;
constexpr std::int32_t xlThin = 2;
constexpr std::int32_t kBlack = 0;
constexpr std::uint8_t kCellPriority = 0;
constexpr std::uint8_t kConditionPriority = 1;
constexpr std::int32_t xlDiagonalDown = 5;
constexpr std::int32_t xlDiagonalUp = 6;

// An edge: its Borders.Item index for a cell and for a format condition, and
// its entry in the record. Read in this order.
struct Edge {
  std::int32_t cellIndex;
  std::int32_t conditionIndex;
  TransferBorder CellTransferRecord::*entry;
};
constexpr Edge kEdges[] = {
    {8, -4160, &CellTransferRecord::topBorder},      // xlEdgeTop, xlTop
    {9, -4107, &CellTransferRecord::bottomBorder},   // xlEdgeBottom, xlBottom
    {7, -4131, &CellTransferRecord::leftBorder},     // xlEdgeLeft, xlLeft
    {10, -4152, &CellTransferRecord::rightBorder},   // xlEdgeRight, xlRight
};

COleDispatchDriver BorderItem(COleDispatchDriver& borders, std::int32_t index) {
  return automation::ObjectOf(borders, id::kItem, {plat::MakeVariantI4(index)});
}

// Weight and colour of a drawn edge; an unusable weight skips the colour.
void ReadWeightAndColor(COleDispatchDriver& border, TransferBorder& entry) {
  Value weight;
  automation::Get(border, id::kWeight, weight);
  if (!weight.Usable()) return;
  entry.weight = automation::ToInt32(*weight);
  Value color;
  automation::Get(border, id::kColor, color);
  if (color.Usable()) entry.color = automation::ToInt32(*color);
}

void ReadEdge(COleDispatchDriver& borders, const Edge& edge, bool conditional, bool gridlines,
              CellTransferRecord& record) {
  COleDispatchDriver border = BorderItem(borders, conditional ? edge.conditionIndex : edge.cellIndex);
  if (!border.m_lpDispatch) return;
  Value style;
  automation::Get(border, id::kLineStyle, style);
  if (!style.Usable()) return;
  TransferBorder& entry = record.*edge.entry;
  entry.lineStyle = automation::ToInt32(*style);
  if (entry.lineStyle != xlNoneValue) {
    ReadWeightAndColor(border, entry);
  } else if (gridlines) {  // the printed gridline stands in for the missing edge
    entry.lineStyle = xlContinuous;
    entry.weight = xlThin;
    entry.color = kBlack;
  }
  entry.priority = conditional ? kConditionPriority : kCellPriority;
}

// Each of line style, weight and colour when usable; no gridline, no priority.
void ReadDiagonal(COleDispatchDriver& borders, std::int32_t index, TransferDiagonal& entry) {
  COleDispatchDriver border = BorderItem(borders, index);
  if (!border.m_lpDispatch) return;
  const struct {
    DISPID member;
    std::int32_t TransferDiagonal::*field;
  } parts[] = {{id::kLineStyle, &TransferDiagonal::lineStyle},
               {id::kWeight, &TransferDiagonal::weight},
               {id::kColor, &TransferDiagonal::color}};
  for (const auto& part : parts) {
    Value value;
    automation::Get(border, part.member, value);
    if (value.Usable()) entry.*part.field = automation::ToInt32(*value);
  }
}

}  // namespace

namespace cell_format {

void ReadBorders(CellTransferRecord& record, COleDispatchDriver& borders, bool conditional, bool gridlines) {
  try {
    for (const Edge& edge : kEdges) ReadEdge(borders, edge, conditional, gridlines, record);
    if (conditional) return;  // a condition never changes the diagonals
    ReadDiagonal(borders, xlDiagonalDown, record.diagonalDown);
    ReadDiagonal(borders, xlDiagonalUp, record.diagonalUp);
  } catch (...) {
    // The record keeps what was read; the transfer goes on.
  }
}

}  // namespace cell_format
