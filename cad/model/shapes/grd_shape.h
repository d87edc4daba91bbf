#pragma once
// Base of the drawing shapes and pictures found over a table's area. A table
// owns its shapes and deletes them through this base. Geometry is in Excel
// points relative to the area's top-left corner, with the DGN y (the negated
// Excel top) growing upwards; rotations are degrees counter-clockwise.
#include <cstdint>
#include <string>

#include "platform/cad/element_descr.h"
#include "platform/cad/rasters.h"

// Office's line dash styles (Line.DashStyle) that have a DGN line style.
inline constexpr std::int32_t kDashSolid = 1;
inline constexpr std::int32_t kDashLast = 8;

class CGrdShape {
 public:
  CGrdShape() = default;
  virtual ~CGrdShape() = default;

  // Appends the shape's elements to the table cell's descriptor. 1 when the
  // shape was written or ImportObj switches it off, 0 when it cannot be drawn.
  // The base draws nothing.
  virtual int OutputToDgn(MSElementDescr* descriptor);

  // Pictures are attached as rasters when the table is placed, not drawn
  // into the cell; the placement tags and moves the raster they attached.
  virtual bool IsPictureShape() const { return false; }
  // The raster a picture attached on output; 0 when none.
  virtual RasterHandle GetRasterHandle() const { return 0; }

  // Sets the line style name and number from an Office dash style; a value
  // without a DGN style leaves both as they are.
  void SetDashStyle(std::int32_t dashStyle);

  // Rotates an element about `centre` by `degrees` (counter-clockwise); an
  // angle of 0 within the tolerance leaves it untouched.
  static void RotateElement(MSElement* element, const DPoint3d& centre, double degrees);

  // The box; set only by connectors and pictures, which store top as the
  // DGN y of the top edge (the negated Excel top).
  double left = 0, top = 0, width = 0, height = 0;
  double rotation = 0;          // used by lines, connectors, heads, rounded rectangles
  double fillTransparency = 0;  // Fill.Transparency
  double lineWeight = 0;        // Line.Weight in points
  std::int32_t autoShapeType = 0;
  std::int32_t lineColor = 0;   // Excel RGB
  std::int32_t lineVisible = 1;
  std::int32_t excelVersion = 9;
  std::string lineStyleName;
  std::int32_t lineStyleNumber = 0;

 protected:
  // Shapes are held by pointer to this base; copying one through the base
  // would slice it.
  CGrdShape(const CGrdShape&) = default;
  CGrdShape& operator=(const CGrdShape&) = default;
};
