/*
 * Builds cell header elements and reads their origin, rotation, scale and name back into caller
 * buffers. The shape rectangle is taken from the element with the same id in the active model's
 * cache, when one is found there.
 */
#include "platform/cad/cells.h"

#include <algorithm>

#include "platform/cad/design_model.h"
#include "platform/core/textconv.h"

namespace {

using plat::cad::detail::CopyCut;

// The cell's range rectangle when it is a live element of the active model.
bool ModelRange(const MSElement& cell, DRange3d& range) {
  // A cell whose elementId is not in the active model's cache gives false here, and the caller
  // falls back to the origin.
  DgnModelRefStruct& model = plat::cad::detail::Active();
  ElementRef ref = dgnCache_findElemByID(&model.cache, cell.elementId);
  return ref && plat::cad::detail::TreeRange(ref->Tree(), range);
}

}  // namespace

int mdlCell_create(MSElement* out, const MSWChar* name, const DPoint3d* origin,
                   BoolInt pointCell) {
  if (!out) return ERROR;
  const std::u16string cellName = name ? name : u"";
  // The limit counts UTF-16 units, so a 512-unit name gives ERROR and leaves *out untouched.
  if (cellName.size() > std::size_t(MAX_CELLNAME_LENGTH)) return ERROR;
  MSElement cell;
  cell.type = CELL_HEADER_ELM;
  plat::cad::detail::ApplyCreationSymbology(cell, nullptr);
  cell.cellName = cellName;
  cell.pointCell = pointCell != 0;
  if (origin) cell.origin = *origin;
  *out = std::move(cell);
  return SUCCESS;
}

int mdlCell_extract(DPoint3d* origin, DPoint3d shape[5], RotMatrix* rotation, DPoint3d* scale,
                    MSWChar* name, int nameBufferSize, const MSElement* cell) {
  // All checks run before any write, so on ERROR none of the out arguments has been changed.
  if (!cell || cell->type != CELL_HEADER_ELM || (name && nameBufferSize <= 0)) return ERROR;
  if (origin) *origin = cell->origin;
  if (rotation) *rotation = cell->rotation;
  if (scale) *scale = cell->scale;
  if (name) CopyCut(cell->cellName, name, nameBufferSize);
  if (shape) {
    DRange3d r;
    // Without a model range, low and high both equal the origin, so all five shape points are the
    // origin.
    if (!ModelRange(*cell, r)) r.low = r.high = cell->origin;
    // Corners run low-low, high-low, high-high, low-high at z = low.z, and the fifth point closes
    // the ring; a range (0,0)-(2,3) gives (0,0), (2,0), (2,3), (0,3), (0,0).
    shape[0] = {r.low.x, r.low.y, r.low.z};
    shape[1] = {r.high.x, r.low.y, r.low.z};
    shape[2] = {r.high.x, r.high.y, r.low.z};
    shape[3] = {r.low.x, r.high.y, r.low.z};
    shape[4] = shape[0];
  }
  return SUCCESS;
}

int mdlCell_extractName(MSWChar* name, int bufferSize, const MSElement* cell) {
  if (!name || bufferSize <= 0 || !cell || cell->type != CELL_HEADER_ELM) return ERROR;
  CopyCut(cell->cellName, name, bufferSize);
  return SUCCESS;
}
