/*
 * Tests parsing and printing of A1-style references. Single cells must lie within the 16384-column
 * by 1048576-row grid. Ranges are put in top-left to bottom-right order, lists are separated by
 * spaces, and column numbers map to letters.
 */
#include "platform/excel/cell_reference.h"

#include <gtest/gtest.h>

namespace {

using plat::xl::CellRange;
using plat::xl::CellRef;
using plat::xl::RefStatus;

TEST(CellReferenceTest, CellsParseWithinTheGridAndPastItAreOutOfRange) {
  struct Case {
    const char* text;
    RefStatus status;
    CellRef cell;
  };
  const Case cases[] = {
      {"A1", RefStatus::Ok, {1, 1}},           {"$B$12", RefStatus::Ok, {12, 2}},
      {"xfd1048576", RefStatus::Ok, {1048576, 16384}}, {"XFE1", RefStatus::OutOfRange, {}},
      {"A1048577", RefStatus::OutOfRange, {}}, {"AAAA1", RefStatus::OutOfRange, {}},
      {"A99999999999999999999", RefStatus::OutOfRange, {}}, {"A0", RefStatus::Malformed, {}},
      {"1A", RefStatus::Malformed, {}},        {"A1 ", RefStatus::Malformed, {}},
      {"", RefStatus::Malformed, {}},          {"$$A1", RefStatus::Malformed, {}},
  };
  for (const Case& c : cases) {
    // Filled with {7, 7} so a failed parse can be seen to leave the output untouched. CellRef
    // holds the row first, then the column, as $B$12 giving {12, 2} shows.
    CellRef cell{7, 7};
    EXPECT_EQ(plat::xl::ParseCellRef(c.text, cell), c.status) << c.text;
    EXPECT_EQ(cell, (c.status == RefStatus::Ok ? c.cell : CellRef{7, 7})) << c.text;
  }
}

TEST(CellReferenceTest, RangesAreNormalisedAndListsTakeTheWorstStatus) {
  CellRange range;
  ASSERT_EQ(plat::xl::ParseRangeRef("C3:A1", range), RefStatus::Ok);
  // C3:A1 is swapped into A1:C3.
  EXPECT_EQ(range, (CellRange{{1, 1}, {3, 3}}));
  std::vector<CellRange> ranges;
  ASSERT_EQ(plat::xl::ParseRangeList("A1:B2  D4", ranges), RefStatus::Ok);
  EXPECT_EQ(ranges, (std::vector<CellRange>{{{1, 1}, {2, 2}}, {{4, 4}, {4, 4}}}));
  // One bad item decides the list's status: ZZZZ1 is out of range, and a B with no row is
  // malformed.
  EXPECT_EQ(plat::xl::ParseRangeList("A1 ZZZZ1", ranges), RefStatus::OutOfRange);
  EXPECT_EQ(plat::xl::ParseRangeList("A1 B", ranges), RefStatus::Malformed);
  EXPECT_EQ(plat::xl::ParseRangeList("", ranges), RefStatus::Malformed);
  EXPECT_EQ(ranges.size(), 2u);  // unchanged by the failures
}

TEST(CellReferenceTest, NamesAndTextsRoundTrip) {
  EXPECT_EQ(plat::xl::ColumnName(1), "A");
  EXPECT_EQ(plat::xl::ColumnName(26), "Z");
  EXPECT_EQ(plat::xl::ColumnName(27), "AA");
  EXPECT_EQ(plat::xl::ColumnName(16384), "XFD");
  // A one-cell range prints as its cell alone; {2, 3} is row 2, column 3, which is C2.
  EXPECT_EQ(plat::xl::FormatRangeRef({{2, 3}, {2, 3}}), "C2");
  EXPECT_EQ(plat::xl::FormatRangeRef({{1, 1}, {1048576, 16384}}), "A1:XFD1048576");
}

}  // namespace
