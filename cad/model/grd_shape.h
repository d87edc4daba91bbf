#pragma once
// Base of the drawing shapes and pictures found over a table's area. A table
// owns its shapes and deletes them through this base.
#include "platform/cad/element_descr.h"
#include "platform/cad/rasters.h"

class CGrdShape {
 public:
  CGrdShape() = default;
  virtual ~CGrdShape() = default;

  // Appends the shape's elements to the table cell. 1 when written or
  // switched off by the import options, 0 when it cannot be drawn. The base
  // draws nothing.
  virtual int OutputToDgn(MSElementDescr* /*cell*/) { return 1; }

  // Pictures are attached as rasters when the table is placed, not drawn
  // into the cell; the placement tags and moves the raster they attached.
  virtual bool IsPictureShape() const { return false; }
  // The raster a picture attached on output; 0 when none.
  virtual RasterHandle GetRasterHandle() const { return 0; }

  // The box; set only by connectors and pictures, which store top as the
  // DGN y of the top edge (the negated Excel top).
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

 protected:
  // Shapes are held by pointer to this base; copying one through the base
  // would slice it.
  CGrdShape(const CGrdShape&) = default;
  CGrdShape& operator=(const CGrdShape&) = default;
};
