#include "common/column_letters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ColumnCase {
  int column;
  const char* letters;
};

// The edges of each letter count, both ways.
const ColumnCase kColumns[] = {
    {1, "A"},     {26, "Z"},     {27, "AA"},    {52, "AZ"},      {53, "BA"},
    {702, "ZZ"},  {703, "AAA"},  {728, "AAZ"},  {729, "ABA"},    {16384, "XFD"},
};

TEST(ColumnLettersTest, EdgesOfEachLetterCountBothWays) {
  for (const ColumnCase& c : kColumns) {
    EXPECT_EQ(gridora::ColumnName(c.column), c.letters) << c.column;
    EXPECT_EQ(gridora::ColumnNumber(c.letters), c.column) << c.letters;
  }
}

TEST(ColumnLettersTest, ColumnsOutsideTheSheetHaveNoName) {
  for (const int column : {0, -1, 16385, 18278, -2147483647 - 1, 2147483647})
    EXPECT_EQ(gridora::ColumnName(column), "") << column;
}

TEST(ColumnLettersTest, TextsThatAreNoColumnGiveZero) {
  const char* const texts[] = {
      "",      // nothing
      "XFE",   // one past the last column
      "ZZZ",   // three letters, past the sheet
      "AAAA",  // four letters
      "a",     // lower case is the caller's to fold
      "xfd",   "A1",  "$A", "A ", "@", "[",  // the characters beside 'A' and 'Z'
  };
  for (const char* text : texts) EXPECT_EQ(gridora::ColumnNumber(text), 0) << '"' << text << '"';
}

// Every column of a sheet survives the way there and back.
TEST(ColumnLettersTest, EveryColumnRoundTrips) {
  for (int column = 1; column <= gridora::kMaxSheetColumn; ++column)
    ASSERT_EQ(gridora::ColumnNumber(gridora::ColumnName(column)), column) << column;
}

}  // namespace
