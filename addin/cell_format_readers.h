#pragma once
// The readers that fill a cell record's format fields from Excel's format
// objects: the interior (fill colour and pattern), the borders (four edges and
// two diagonals) and the font with, for a cell whose characters differ, the
// run list. The area transfer calls them with the cell's own objects; the
// conditional formats call them again, on the same record, with a holding
// condition's objects, whose settings then overwrite the cell's.
//
// Each reader catches everything raised inside it (automation errors, values
// that do not convert) and returns quietly: the record keeps what was written
// before. None reports anything. The add-in object's ReadInterior,
// ReadBorders and ReadCharacterRuns are these functions.
#include <cstdint>

#include "addin/automation_values.h"
#include "common/transfer_records.h"
#include "platform/com/dispatch_driver.h"

// Excel's "none" for colour indexes, line styles and underlines.
inline constexpr std::int32_t xlNoneValue = -4142;
// The underline field's value before any font is read: no underline (0 would
// be drawn underlined).
inline constexpr std::int32_t kRecordUnderlineNone = xlNoneValue;

namespace cell_format {

// Offsets 80 to 92: interior colour index, colour, pattern and pattern colour.
// Before Excel 12 the colour comes from the workbook's palette by its index.
void ReadInterior(CellTransferRecord& record, COleDispatchDriver& interior, COleDispatchDriver& workbook,
                  int excelMajorVersion);
// Offsets 108 to 195: the edges (Borders.Item by xlEdge*, or by xlTop and the
// like for a condition's borders, which also get priority 1), then, for the
// cell's own borders only, the diagonals. With `gridlines` an edge without a
// line becomes a thin black one.
void ReadBorders(CellTransferRecord& record, COleDispatchDriver& borders, bool conditional, bool gridlines);
// Offsets 56, 96 to 107, 11556 and 12580. `full` is set for the cell's own
// font (which starts the underline at kRecordUnderlineNone), clear for a
// condition's, which changes only bold, italic, underline, strikethrough and
// colour, and only those it reports.
void ReadCharacterRuns(CellTransferRecord& record, COleDispatchDriver& font, COleDispatchDriver& cell, bool full);

}  // namespace cell_format
