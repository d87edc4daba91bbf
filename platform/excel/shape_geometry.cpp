/*
 * Turns DrawingML anchors and transforms into boxes in points. AnchorBox gives a shape's base box
 * from cells or an absolute position. TurnedBack swaps its sides for shapes turned near a quarter
 * turn, using RotationDegrees to bring the stored angle into a standard range. MemberBox maps a
 * group child's transform onto the group's box. NoteBox works like AnchorBox but uses pixel
 * offsets.
 */
#include "platform/excel/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/excel/column_geometry.h"

namespace plat::xl {
namespace {

constexpr double kAngleUnit = 60000.0;  // 1/60000 degree
constexpr double kFullTurn = 360.0;
constexpr double kTurnedFrom = 45.0, kTurnedTo = 135.0;  // and the same half a turn on

// For example, 127000 EMU is 10 points.
double Points(std::int64_t emu) { return static_cast<double>(emu) / kEmuPerPoint; }

double MarkerX(const DrawingMarker& marker, const SheetPositions& positions) {
  return positions.columnLeft(marker.column) + Points(marker.columnOffset);
}

double MarkerY(const DrawingMarker& marker, const SheetPositions& positions) {
  return positions.rowTop(marker.row) + Points(marker.rowOffset);
}

}  // namespace

ShapeBox AnchorBox(const Anchor& anchor, const SheetPositions& positions) {
  ShapeBox box;
  // An absolute anchor ignores the cell positions for its corner.
  if (anchor.kind == AnchorKind::Absolute) {
    box.left = Points(anchor.x);
    box.top = Points(anchor.y);
  } else {
    box.left = MarkerX(anchor.from, positions);
    box.top = MarkerY(anchor.from, positions);
  }
  if (anchor.kind == AnchorKind::TwoCell) {
    // Clamped, so a second corner left of the first (left 100, right 80) gives width 0.
    box.width = std::max(0.0, MarkerX(anchor.to, positions) - box.left);
    box.height = std::max(0.0, MarkerY(anchor.to, positions) - box.top);
  } else {
    box.width = Points(anchor.width);
    box.height = Points(anchor.height);
  }
  return box;
}

ShapeBox TurnedBack(const ShapeBox& anchored, std::int32_t rotation) {
  // Taking the angle mod 180 folds 225 to 315 onto 45 to 135; a rotation of 16200000 is 270
  // degrees, which folds to 90 and so is swapped.
  const double degrees = std::fmod(RotationDegrees(rotation), kFullTurn / 2);
  // The range is half-open: 45 degrees swaps the sides, 135 does not.
  if (degrees < kTurnedFrom || degrees >= kTurnedTo) return anchored;
  const double centreX = anchored.left + anchored.width / 2, centreY = anchored.top + anchored.height / 2;
  // A box at (0, 0) that is 100 by 40 has its centre at (50, 20) and becomes a box at (30, -30)
  // that is 40 by 100.
  return {centreX - anchored.height / 2, centreY - anchored.width / 2, anchored.height, anchored.width};
}

ShapeBox MemberBox(const Transform& group, const ShapeBox& groupBox, const Transform& member) {
  // Points per child unit: a group 100 points wide with childWidth 1270000 maps a member 635000
  // wide to 50 points. Without a child extent, child units count as EMU.
  const double scaleX = group.childWidth > 0 ? groupBox.width / static_cast<double>(group.childWidth)
                                             : 1.0 / kEmuPerPoint;
  const double scaleY = group.childHeight > 0 ? groupBox.height / static_cast<double>(group.childHeight)
                                              : 1.0 / kEmuPerPoint;
  // Members are placed relative to the child offset, so a member at childX sits at the group's
  // left edge.
  return {groupBox.left + static_cast<double>(member.x - group.childX) * scaleX,
          groupBox.top + static_cast<double>(member.y - group.childY) * scaleY,
          static_cast<double>(member.width) * scaleX, static_cast<double>(member.height) * scaleY};
}

ShapeBox NoteBox(const CommentAnchor& anchor, const SheetPositions& positions) {
  // Note offsets are in pixels, converted with kPointsPerPixel instead of the EMU rate.
  const double left = positions.columnLeft(anchor.fromColumn) + anchor.fromColumnOffset * kPointsPerPixel;
  const double top = positions.rowTop(anchor.fromRow) + anchor.fromRowOffset * kPointsPerPixel;
  const double right = positions.columnLeft(anchor.toColumn) + anchor.toColumnOffset * kPointsPerPixel;
  const double bottom = positions.rowTop(anchor.toRow) + anchor.toRowOffset * kPointsPerPixel;
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

float RotationDegrees(std::int32_t rotation) {
  // fmod keeps the sign, so -5400000 gives -90, and the next line turns it into 270.
  double degrees = std::fmod(rotation / kAngleUnit, kFullTurn);
  if (degrees < 0) degrees += kFullTurn;
  return static_cast<float>(degrees);
}

}  // namespace plat::xl
