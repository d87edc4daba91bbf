#pragma once
// Turning the add-in's shape records into drawing shapes of the table being
// received, with a text cell for a shape that carries text. The receiver
// window calls these for every ShapeTransferRecord it takes.
#include <memory>

#include "common/transfer_records.h"
#include "cad/model/table/grd_cell.h"
#include "cad/model/shapes/grd_shape.h"

class CGridora;
class GridoraSetup;

// The new shape for a record, or null for a kind that is not drawn or a
// record with a number that is not finite. A shape with text also appends one text cell to the table's shape
// texts. `excelVersion` is the connected Excel's major version (9 until
// known). The caller appends the shape to the table.
std::unique_ptr<CGrdShape> ReadShapeRecord(const ShapeTransferRecord& record, CGridora& table,
                                           int excelVersion);

// Fills a text cell from the record's text, box, alignment and font; the
// font size is scaled by the setup's font scale factor. 1 when filled, 0 (the
// cell untouched) when the shape has no text.
int ReadShapeText(CGrdCell& cell, const ShapeTransferRecord& record, const GridoraSetup& setup);
