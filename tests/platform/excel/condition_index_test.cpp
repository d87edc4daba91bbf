// The index of conditional formats finds exactly the formats a brute-force
// look at every area finds: small areas, areas over two row blocks, whole
// columns, several areas of one format, and queries of every size.
#include "platform/excel/condition_index.h"

#include <gtest/gtest.h>

#include "platform/excel/cell_reference.h"

namespace {

plat::xl::ConditionalFormat Format(const std::string& sqref) {
  plat::xl::ConditionalFormat format;
  EXPECT_EQ(plat::xl::ParseRangeList(sqref, format.ranges), plat::xl::RefStatus::Ok) << sqref;
  return format;
}

plat::xl::CellRange CellRangeOf(const std::string& ref) {
  plat::xl::CellRange range;
  EXPECT_EQ(plat::xl::ParseRangeRef(ref, range), plat::xl::RefStatus::Ok) << ref;
  return range;
}

TEST(ConditionIndexTest, FindsTheFormatsMeetingAnArea) {
  const std::vector<plat::xl::ConditionalFormat> formats = {
      Format("A1:B2"),       Format("A100"), Format("A1:A1048576"), Format("C70:D130"), Format("E5000 A1"),
      Format("P3:Q3 CV60"),  // areas over two column blocks, and one far right
      Format("A1:XFD1")};    // a whole row
  const plat::xl::ConditionIndex index(formats);
  const struct {
    const char* area;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"A1", {0, 2, 4, 6}},
      {"B2", {0}},
      {"A100", {1, 2}},
      {"D128", {3}},
      {"C64", {}},  // in the block of C70:D130, not in the area
      {"E5000", {4}},
      {"B1:E5000", {0, 3, 4, 6}},
      {"A1:XFD1048576", {0, 1, 2, 3, 4, 5, 6}},
      {"F1", {6}},
      {"F2", {}},
      {"Q3", {5}},
      {"R3", {}},    // in the block of Q3, not in the area
      {"CV60", {5}},
      {"CU60:CW61", {5}},
      {"P1:Q2", {6}},
  };
  for (const auto& c : cases) EXPECT_EQ(index.Meeting(formats, CellRangeOf(c.area)), c.expected) << c.area;
}

}  // namespace
