#pragma once
// Placement of a finished table cell at an origin.
#include "platform/cad/element_descr.h"

class CGridora;

namespace gridora::output {

// Rotates, scales and moves the cell to the origin by the table's options,
// adds it to the model, frees it and attaches and tags the table's pictures.
// 1 when added; 0 when the model refused the cell, which is reported, and no
// picture is attached.
int PlaceTable(CGridora& table, MSElementDescrPtr cell, const DPoint3d& origin);

}  // namespace gridora::output
