#pragma once
// Where a drawing shape sits, in points from the sheet's top left corner, as
// Shape.Left, Top, Width and Height give it: from its anchor's cells and
// offsets (12,700 EMU per point), a group's members through the group's
// child coordinate space.
#include <cstdint>
#include <functional>

#include "platform/core/export.h"
#include "platform/excel/workbook_model.h"

namespace plat::xl {

inline constexpr double kEmuPerPoint = 12700.0;

struct ShapeBox {
  double left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const ShapeBox&, const ShapeBox&) = default;
};

// The left edge of a 0-based column and the top edge of a 0-based row, in
// points (hidden ones are 0 wide).
struct SheetPositions {
  std::function<double(std::uint32_t)> columnLeft;
  std::function<double(std::uint32_t)> rowTop;
};

// The box an anchor holds: a two-cell anchor from its first to its second
// corner, a one-cell anchor from its corner with its extent, an absolute one
// at its position. A box of negative size is empty at its first corner.
PLATFORM_API ShapeBox AnchorBox(const Anchor& anchor, const SheetPositions& positions);

// The anchor of a shape turned by 45 to 135 or 225 to 315 degrees holds the
// turned box: its own box has the same centre with width and height swapped.
PLATFORM_API ShapeBox TurnedBack(const ShapeBox& anchored, std::int32_t rotation);

// A group member's box: its transform mapped from the group's child space
// (chOff, chExt) onto the group's box. A group without a child extent keeps
// its members' sizes.
PLATFORM_API ShapeBox MemberBox(const Transform& group, const ShapeBox& groupBox, const Transform& member);

// A note's box from its anchor (cells and pixel offsets).
PLATFORM_API ShapeBox NoteBox(const CommentAnchor& anchor, const SheetPositions& positions);

// Shape.Rotation: degrees clockwise in [0, 360).
PLATFORM_API float RotationDegrees(std::int32_t rotation);

}  // namespace plat::xl
