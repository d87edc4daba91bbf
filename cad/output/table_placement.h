#pragma once
// Placement of a finished table cell at an origin.
#include "platform/cad/element_descr.h"
#include "platform/cad/transform.h"

class CGridora;
class GridoraSetup;

namespace gridora::output {

// Rotates, scales and moves the cell to the origin by the table's options,
// adds it to the model, frees it and attaches and tags the table's pictures.
// 1 when added; 0 when the model refused the cell, which is reported, and no
// picture is attached.
int PlaceTable(CGridora& table, MSElementDescrPtr cell, const DPoint3d& origin);

// The setup's rotation, a scale of (S, S, 1) with S its scale factor, and the
// origin as translation: how a table follows the cursor.
Transform CursorTransform(const GridoraSetup& setup, const DPoint3d& origin);

}  // namespace gridora::output
