#include "cad/model/borders/packed_lines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using gridora::borders::LookTable;
using gridora::borders::PackedLine;
using gridora::borders::PieceVector;

// Past the doubling pieces and across several full ones: every entry stays
// where it was put, in order, and never moves.
TEST(PieceVector, GrowsAcrossPiecesKeepingOrderAndPlace) {
  PieceVector<std::size_t> values;
  std::vector<const std::size_t*> places;
  const std::size_t count = 3 * PieceVector<std::size_t>::kLargest + 1100;
  for (std::size_t i = 0; i < count; ++i) places.push_back(&values.push_back(i * 7 + 1));
  ASSERT_EQ(values.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(values[i], i * 7 + 1) << i;
    ASSERT_EQ(&values[i], places[i]) << i;
  }
}

CGrdLine LineOf(std::int32_t color, const char* style, std::int8_t number, std::int32_t dgnWeight) {
  CGrdLine line;
  line.color = color;
  line.dgnStyleName = style;
  line.dgnStyleNumber = number;
  line.dgnWeight = dgnWeight;
  line.lineStyle = xlDash;
  line.weight = xlMedium;
  line.start = {1.5, -2, 0.25};
  line.end = {1.5, -3, 0.25};
  line.row = 4;
  line.column = 9;
  return line;
}

// Looks that differ in one field each (names only in case) stay apart, and a
// line comes back with every field it went in with.
TEST(PackedLine, GivesBackTheLineItTook) {
  LookTable looks;
  const CGrdLine lines[] = {LineOf(1, "DASHED", 2, 3), LineOf(1, "dashed", 2, 3), LineOf(2, "DASHED", 2, 3),
                            LineOf(1, "DASHED", 3, 3), LineOf(1, "DASHED", 2, 4), LineOf(1, "", 0, 0),
                            LineOf(1, "DASHED", 2, 3)};
  std::vector<PackedLine> packed;
  for (const CGrdLine& line : lines) packed.push_back(PackedLine::Of(line, looks, packed.size()));
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const CGrdLine back = packed[i].Unpack(looks);
    EXPECT_TRUE(back == lines[i]) << i;
    EXPECT_EQ(back.dgnStyleName.Id(), lines[i].dgnStyleName.Id()) << i;
    EXPECT_EQ(packed[i].position, i);
  }
  EXPECT_EQ(packed.front().look, packed.back().look);
}

}  // namespace
