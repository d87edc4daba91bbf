// Shape boxes from anchors, turned boxes and group members, on a sheet of
// 50-point columns and 10-point rows.
#include <gtest/gtest.h>

#include "platform/excel/shape_geometry.h"

namespace {

using namespace plat::xl;

// DrawingML angles count 60000ths of a degree.
constexpr std::int32_t kDegree = 60000;

// Column c starts at c * 50 points and row r at r * 10 points.
SheetPositions Grid() { return {[](std::uint32_t c) { return c * 50.0; }, [](std::uint32_t r) { return r * 10.0; }}; }

TEST(ShapeGeometryTest, AnchorBoxOfEachKindOfAnchor) {
  Anchor twoCell;
  twoCell.from = {1, 12700, 2, 25400};
  twoCell.to = {3, 0, 4, 6350};
  // Offsets are EMUs, 12700 to a point: left 50 + 1 = 51, top 20 + 2 = 22, right 150, bottom 40 +
  // 0.5, so the size is 99 x 18.5.
  EXPECT_EQ(AnchorBox(twoCell, Grid()), (ShapeBox{51, 22, 99, 18.5}));
  Anchor backwards = twoCell;
  backwards.to = {0, 0, 0, 0};
  // A "to" corner before the "from" corner gives a zero size, not a negative one.
  EXPECT_EQ(AnchorBox(backwards, Grid()), (ShapeBox{51, 22, 0, 0}));
  Anchor oneCell;
  oneCell.kind = AnchorKind::OneCell;
  oneCell.from = {2, 0, 1, 0};
  oneCell.width = 254000;
  oneCell.height = 127000;
  // Left is column 2 at 100 and top is row 1 at 10; the size comes from the EMUs, 254000 / 12700 =
  // 20 and 127000 / 12700 = 10.
  EXPECT_EQ(AnchorBox(oneCell, Grid()), (ShapeBox{100, 10, 20, 10}));
  Anchor absolute;
  absolute.kind = AnchorKind::Absolute;
  absolute.x = 127000;
  absolute.y = 254000;
  absolute.width = 12700;
  absolute.height = 25400;
  EXPECT_EQ(AnchorBox(absolute, Grid()), (ShapeBox{10, 20, 1, 2}));
}

TEST(ShapeGeometryTest, TurnedBoxesAreTurnedBackAroundTheirCentre) {
  const ShapeBox anchored{100, 50, 40, 20};
  const ShapeBox turned{110, 40, 20, 40};
  struct Case {
    double degrees;
    bool turnedBack;
  };
  // Only angles in [45, 135) and [225, 315) swap width and height around the centre (120, 60); -90
  // counts as 270.
  const Case cases[] = {{0, false},   {44.99, false}, {45, true},     {90, true},     {134.99, true},
                        {135, false}, {180, false},   {225, true},    {314.99, true}, {315, false},
                        {-90, true},  {-10, false}};
  for (const Case& c : cases)
    EXPECT_EQ(TurnedBack(anchored, static_cast<std::int32_t>(c.degrees * kDegree)), c.turnedBack ? turned : anchored)
        << c.degrees;
}

TEST(ShapeGeometryTest, MembersMapThroughTheGroupsChildSpace) {
  plat::xl::Transform group;
  group.childX = 1000;
  group.childY = 2000;
  group.childWidth = 400;
  group.childHeight = 100;
  plat::xl::Transform member;
  member.x = 1100;
  member.y = 2050;
  member.width = 200;
  member.height = 50;
  // Scaled from child space to the 80 x 40 box at (10, 20): x = 10 + (1100 - 1000) / 400 * 80 =
  // 30, y = 20 + 50 / 100 * 40 = 40, size 200 / 400 * 80 = 40 by 20.
  EXPECT_EQ(MemberBox(group, {10, 20, 80, 40}, member), (ShapeBox{30, 40, 40, 20}));
  // Without a child extent the members keep their own EMU sizes.
  EXPECT_EQ(MemberBox(plat::xl::Transform{}, {10, 20, 80, 40}, plat::xl::Transform{127000, 0, 254000, 12700}),
            (ShapeBox{20, 20, 20, 1}));
}

TEST(ShapeGeometryTest, NoteBoxesCountPixelOffsetsAsThreeQuartersOfAPoint) {
  const CommentAnchor anchor{1, 8, 0, 4, 3, 16, 5, 0};
  // Left 50 + 8 * 0.75 = 56, top 0 + 4 * 0.75 = 3, right 150 + 16 * 0.75 = 162, bottom 50, so the
  // size is 106 x 47.
  EXPECT_EQ(NoteBox(anchor, Grid()), (ShapeBox{56, 3, 106, 47}));
}

TEST(ShapeGeometryTest, RotationIsClockwiseDegreesWithinOneTurn) {
  // Negative angles wrap into one turn (-90 gives 270), and 1234567 / 60000 gives 20.576117.
  EXPECT_FLOAT_EQ(RotationDegrees(90 * kDegree), 90.0F);
  EXPECT_FLOAT_EQ(RotationDegrees(-90 * kDegree), 270.0F);
  EXPECT_FLOAT_EQ(RotationDegrees(360 * kDegree), 0.0F);
  EXPECT_FLOAT_EQ(RotationDegrees(1234567), 20.576117F);
}

}  // namespace
