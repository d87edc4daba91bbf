/*
 * Tests CDWordArrayEx::HasElement on arrays of several lengths and positions, and the defaults and
 * copying of xlslinkinfo.
 */
#include "cad/model/table/xls_link_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the values added in order, the value searched for and whether it should be found.
struct HasElementCase {
  std::vector<DWORD> values;
  DWORD wanted;
  bool found;
};

// Odd and even sizes, first, last and middle positions, and absent values.
const HasElementCase kHasElementCases[] = {
    {{}, 0, false},
    {{7}, 7, true},
    {{7}, 8, false},
    {{1, 2}, 2, true},
    {{1, 2, 3}, 2, true},
    {{1, 2, 3, 4}, 3, true},
    {{1, 2, 3, 4, 5}, 3, true},
    {{1, 2, 3, 4, 5}, 6, false},
    {{0xFFFFFFFF, 0}, 0xFFFFFFFF, true},
};

TEST(DWordArrayExTest, HasElementFindsEveryPosition) {
  for (const HasElementCase& c : kHasElementCases) {
    CDWordArrayEx array;
    for (DWORD value : c.values) array.Add(value);
    // The failure message gives the array size and the value sought, which identifies the case.
    EXPECT_EQ(array.HasElement(c.wanted), c.found) << c.values.size() << ":" << c.wanted;
  }
}

// A default link starts with time 0.0, a valid status and no element positions.
TEST(XlsLinkInfoTest, FreshLinkHasAZeroValidTime) {
  const xlslinkinfo link;
  EXPECT_EQ(link.lastSaveTime.m_dt, 0.0);
  EXPECT_EQ(link.lastSaveTime.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(link.elementPositions.GetSize(), 0);
}

TEST(XlsLinkInfoTest, CopyCarriesAllFiveFieldsAndTheStatus) {
  xlslinkinfo link;
  link.workbookPath = "C:\\data\\book.xlsx";
  link.sheet = "Sheet2";
  link.range = "Prices";
  link.elementPositions.Add(1024);
  link.elementPositions.Add(2048);
  link.lastSaveTime = 45000.5;
  // The status is set after the time is assigned, so an invalid status in the copy can only come
  // from copying the status itself.
  link.lastSaveTime.SetStatus(COleDateTime::invalid);
  const xlslinkinfo copy = link;
  EXPECT_EQ(copy.workbookPath, link.workbookPath);
  EXPECT_EQ(copy.sheet, "Sheet2");
  EXPECT_EQ(copy.range, "Prices");
  EXPECT_EQ(copy.elementPositions, link.elementPositions);
  EXPECT_EQ(copy.lastSaveTime.m_dt, 45000.5);
  EXPECT_EQ(copy.lastSaveTime.GetStatus(), COleDateTime::invalid);
}

}  // namespace
