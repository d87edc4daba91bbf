#pragma once
// A border line segment in table coordinates, made from cell borders.
#include <cstdint>
#include <vector>

#include "cad/model/table/grd_border.h"
#include "platform/cad/mdl_types.h"

class CGrdLine : public CGrdBorder {
 public:
  CGrdLine() = default;
  // Takes the border's look but not its priority.
  explicit CGrdLine(const CGrdBorder& border);
  // Copies and assignments carry every field except the priority, which
  // stays the target's own.
  CGrdLine(const CGrdLine& other);
  CGrdLine& operator=(const CGrdLine& other);

  // Every field, the points and grid position included.
  bool operator==(const CGrdLine& other) const;

  void SetStartPoint(const DPoint3d& point) { start = point; }
  void SetEndPoint(const DPoint3d& point) { end = point; }

  // Start and end at the same y (x), within the CAD host's near-zero value.
  bool IsHorizontal() const;
  bool IsVertical() const;
  // Extends this segment over `other` when both run the same way, look the
  // same and touch end to start; false leaves this segment unchanged.
  bool CanJoin(const CGrdLine& other);

  DPoint3d start;
  DPoint3d end;
  // Grid position of the cell whose edge made the segment; -1 when none.
  std::int32_t row = -1;
  std::int32_t column = -1;
};

using CGrdLineArray = std::vector<CGrdLine>;
