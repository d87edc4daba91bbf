/*
 * Tests the border and line types of table cells. UpdateDgnStyle turns a spreadsheet line style
 * into a DGN style name and number, and a spreadsheet weight into a DGN weight. The weights come
 * from the current setup when one is set, and from fixed reset values when none is. Other tests
 * cover how IsEqual compares borders, and how a CGrdLine built or copied from a border takes
 * everything but its priority.
 */
#include "cad/model/table/grd_border.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/model/options/gridora_setup.h"
#include "cad/model/table/grd_line.h"

namespace {

// A border whose derived style holds a marker, to see what is left unchanged.
CGrdBorder MarkedBorder(std::int32_t lineStyle, std::int32_t weight) {
  // The name "MARK" and number 9 are set so a case can show that UpdateDgnStyle left the derived
  // style alone.
  CGrdBorder border;
  border.dgnStyleName = "MARK";
  border.dgnStyleNumber = 9;
  border.lineStyle = lineStyle;
  border.weight = weight;
  return border;
}

struct StyleCase {
  std::int32_t lineStyle;
  const char* name;
  std::int32_t number;
};

// The last two rows keep the marker: neither xlLineStyleNone nor xlSlantDashDot maps to a DGN
// style. xlDouble gives the mixed-case name "Double".
const StyleCase kStyleCases[] = {
    {xlContinuous, "CONTINUOUS", 0}, {xlDashDot, "DASHDOT", 4}, {xlDashDotDot, "DIVIDE", 6},
    {xlDouble, "Double", 9},         {xlDot, "DOT", 1},         {xlDash, "DASHED", 3},
    {xlLineStyleNone, "MARK", 9},    {xlSlantDashDot, "MARK", 9},
};

TEST(UpdateDgnStyleTest, LineStylesGiveTheirDgnStyles) {
  for (const StyleCase& c : kStyleCases) {
    CGrdBorder border = MarkedBorder(c.lineStyle, xlThin);
    border.UpdateDgnStyle();
    EXPECT_EQ(border.dgnStyleName, c.name) << c.lineStyle;
    EXPECT_EQ(border.dgnStyleNumber, c.number) << c.lineStyle;
  }
}

// Without a marker, a border with no line style keeps an empty name and number 0.
TEST(UpdateDgnStyleTest, NoStyleOnAFreshBorderStaysEmpty) {
  CGrdBorder border;
  border.lineStyle = xlLineStyleNone;
  border.UpdateDgnStyle();
  EXPECT_EQ(border.dgnStyleName, "");
  EXPECT_EQ(border.dgnStyleNumber, 0);
  EXPECT_FALSE(border.HasStyle());
}

struct BorderWeightCase {
  std::int32_t weight;
  std::int32_t withSetup;     // thin 1, medium 5, thick 7 in the setup
  std::int32_t withoutSetup;  // the Reset values 0, 2, 4
};

// xlHairline and an unknown weight such as 99 both give 0, with or without a setup.
const BorderWeightCase kWeightCases[] = {
    {xlThin, 1, 0}, {xlMedium, 5, 2}, {xlThick, 7, 4}, {xlHairline, 0, 0}, {99, 0, 0},
};

class UpdateDgnWeightTest : public ::testing::Test {
 protected:
  // The setup in the test is a local variable, so the pointer is cleared afterwards. Otherwise a
  // later test would see a current setup that no longer exists.
  void TearDown() override { SetCurrentSetup(nullptr); }
};

TEST_F(UpdateDgnWeightTest, WeightsComeFromTheCurrentSetup) {
  GridoraSetup setup;
  setup.borderThinWeight = 1;
  setup.borderMediumWeight = 5;
  setup.borderThickWeight = 7;
  SetCurrentSetup(&setup);
  for (const BorderWeightCase& c : kWeightCases) {
    CGrdBorder border = MarkedBorder(xlContinuous, c.weight);
    // The weight is preset to 33 so a result of 0 shows it was overwritten.
    border.dgnWeight = 33;
    border.UpdateDgnStyle();
    EXPECT_EQ(border.dgnWeight, c.withSetup) << c.weight;
  }
}

TEST_F(UpdateDgnWeightTest, WithoutACurrentSetupTheResetWeightsApply) {
  // The reset weights apply only while no setup is current.
  ASSERT_EQ(GetCurrentSetup(), nullptr);
  for (const BorderWeightCase& c : kWeightCases) {
    CGrdBorder border = MarkedBorder(xlContinuous, c.weight);
    border.UpdateDgnStyle();
    EXPECT_EQ(border.dgnWeight, c.withoutSetup) << c.weight;
  }
}

// IsEqual compares style names without regard to case, and ignores line style and priority. It
// does compare DGN weight and colour.
TEST(BorderEqualityTest, ComparesColourStyleIgnoringCaseAndWeights) {
  CGrdBorder a = MarkedBorder(xlContinuous, xlThin);
  CGrdBorder b = a;
  b.dgnStyleName = "mark";
  b.lineStyle = xlDash;  // not part of the test
  b.priority = 1;
  EXPECT_TRUE(a.IsEqual(b));
  b.dgnWeight = 3;
  EXPECT_FALSE(a.IsEqual(b));
  // b is reset to a copy so that only the colour differs in the last check.
  b = a;
  b.color = 0;
  EXPECT_FALSE(a.IsEqual(b));
}

// The line takes style, colour and weights from the border. Its priority starts at 0, row and
// column start at -1, and both points start at the origin.
TEST(BorderLineTest, MadeFromABorderWithoutItsPriority) {
  CGrdBorder border = MarkedBorder(xlDash, xlMedium);
  border.color = 0x123456;
  border.dgnWeight = 2;
  border.priority = 1;
  const CGrdLine line(border);
  EXPECT_EQ(line.dgnStyleName, "MARK");
  EXPECT_EQ(line.dgnStyleNumber, 9);
  EXPECT_EQ(line.color, 0x123456);
  EXPECT_EQ(line.dgnWeight, 2);
  EXPECT_EQ(line.lineStyle, xlDash);
  EXPECT_EQ(line.weight, xlMedium);
  EXPECT_EQ(line.priority, 0);
  EXPECT_EQ(line.row, -1);
  EXPECT_EQ(line.column, -1);
  EXPECT_EQ(line.start.x, 0);
  EXPECT_EQ(line.end.y, 0);
}

// Both assignment and the copy constructor keep priority 0 instead of the source's 1. Points, row
// and column are copied.
TEST(BorderLineTest, AssignmentCopiesAllButThePriority) {
  CGrdLine source(MarkedBorder(xlDot, xlThick));
  source.priority = 1;
  source.SetStartPoint({1, 2, 0});
  source.SetEndPoint({3, 4, 0});
  source.row = 5;
  source.column = 6;
  CGrdLine target;
  target.priority = 0;
  target = source;
  EXPECT_EQ(target.priority, 0);
  EXPECT_EQ(target.dgnStyleName, "MARK");
  EXPECT_EQ(target.lineStyle, xlDot);
  EXPECT_EQ(target.start.y, 2);
  EXPECT_EQ(target.end.x, 3);
  EXPECT_EQ(target.row, 5);
  EXPECT_EQ(target.column, 6);
  const CGrdLine copy(source);
  EXPECT_EQ(copy.priority, 0);
  EXPECT_EQ(copy.end.y, 4);
  EXPECT_EQ(copy, target);
  // The copy differs from its source only in the end point, and that alone makes the lines
  // unequal.
  CGrdLine moved = copy;
  moved.SetEndPoint({3, 5, 0});
  EXPECT_FALSE(moved == copy);
}

}  // namespace
