#pragma once
// Base of the drawing shapes and pictures found over a table's area. A table
// owns its shapes and deletes them through this base.
class CGrdShape {
 public:
  CGrdShape() = default;
  virtual ~CGrdShape() = default;

 protected:
  // Shapes are held by pointer to this base; copying one through the base
  // would slice it.
  CGrdShape(const CGrdShape&) = default;
  CGrdShape& operator=(const CGrdShape&) = default;
};
