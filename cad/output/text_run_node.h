#pragma once
// The character runs of a cell written as one text node, one text element per
// run, placed one after the other; used by the cell text writer.
#include "cad/model/table/grd_cell.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"

namespace gridora::output {

// The run node of a cell at `origin`, with the cell's size and parameters
// (justification set); null when a run cannot be made. `width` gets the
// node's width along its text line.
MSElementDescrPtr BuildRunNode(const CGrdCell& cell, const TextSizeParam& size,
                             const TextParamWide& cellParams, const DPoint3d& origin,
                             const RotMatrix& rotation, double& width);

}  // namespace gridora::output
