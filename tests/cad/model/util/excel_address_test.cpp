#include "cad/model/util/excel_address.h"

#include <gtest/gtest.h>

#include "common/column_letters.h"
#include "platform/cad/transcript.h"
#include "tests/support/machine_fixture.h"

namespace {

class ExcelAddressTest : public gridora::testing::MachineTest {};

TEST_F(ExcelAddressTest, GetCellAddress) {
  struct Case {
    int row, column;
    std::string address;
  };
  const Case cases[] = {
      {5, 1, "$A$5"},    {5, 26, "$Z$5"},   {5, 27, "$AA$5"},  {12, 28, "$AB$12"},
      {1, 52, "$AZ$1"},  {1, 53, "$BA$1"},  {7, 702, "$ZZ$7"}, {1048576, 3, "$C$1048576"},
      {7, 703, "$AAA$7"}, {3, 16384, "$XFD$3"},
      {1, 16385, ""},  // past the last column of a sheet
  };
  for (const auto& c : cases) EXPECT_EQ(ExcelUtils::GetCellAddress(c.row, c.column), c.address) << c.column;
  EXPECT_TRUE(plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox).empty());
}

TEST_F(ExcelAddressTest, NonPositiveIndexShowsTheMessage) {
  const int cases[][2] = {{0, 3}, {3, 0}, {-1, 5}, {5, -27}};
  for (const auto& c : cases) {
    plat::cad::ClearTranscript();
    EXPECT_EQ(ExcelUtils::GetCellAddress(c[0], c[1]), "");
    EXPECT_EQ(plat::cad::TranscriptTexts(plat::cad::OutputKind::MessageBox),
              std::vector<std::string>{"The row index and column index should be a positive number."});
  }
}

// Whatever the builder writes, every parser reads back.
TEST(ExcelAddress, BuilderAndParsersAgreeOnEveryColumn) {
  for (int column = 1; column <= gridora::kMaxSheetColumn; ++column) {
    const std::string cell = ExcelUtils::GetCellAddress(42, column);
    const std::string range = cell + ":" + cell;
    int row = 0, parsed = 0;
    ASSERT_EQ(ExcelUtils::ParseCellAddress(cell, row, parsed), 1) << cell;
    EXPECT_EQ(parsed, column) << cell;
    ASSERT_EQ(ExcelUtils::ParseRangeStartCell(range, row, parsed), 1) << range;
    EXPECT_EQ(parsed, column) << range;
    ASSERT_EQ(ExcelUtils::ParseRangeEndCell(range, row, parsed), 1) << range;
    EXPECT_EQ(parsed, column) << range;
    EXPECT_EQ(row, 42);
  }
}

struct AddressParseCase {
  std::string text;
  int result, row, column;
};

void ExpectParses(int (*parse)(const std::string&, int&, int&), const AddressParseCase& c) {
  int row = -1, column = -1;
  EXPECT_EQ(parse(c.text, row, column), c.result) << c.text;
  EXPECT_EQ(row, c.row) << c.text;
  EXPECT_EQ(column, c.column) << c.text;
}

TEST(ExcelAddress, ParseRangeStartCell) {
  const AddressParseCase cases[] = {
      {"$B$3:$D$9", 1, 3, 2},
      {"$AB$12:$AC$20", 1, 12, 28},
      {"Sheet1!$C$4", 1, 4, 3},
      {"$b$4", 0, -1, -1},     // lower case is not folded by the range parsers
      {"$3:$7", 0, 3, -1},     // a row reference sets the row only
      {"A1", 0, -1, -1},
      {"", 0, -1, -1},
      {"$", 0, -1, -1},        // nothing after the dollar
      {"$A", 0, -1, -1},
      {"$AB", 0, -1, -1},      // two letters cut short
      {"$AB3", 0, -1, -1},     // no dollar between column and row
      {"$AAA$1:$XFD$3", 1, 1, 703},
      {"$XFD$1", 1, 1, 16384},
      {"$XFE$1", 0, -1, -1},   // past the last column
      {"$ABCD$1", 0, -1, -1},  // four letters
      {"$ABC", 0, -1, -1},     // three letters cut short
      {"$#$1", 0, -1, -1},
      {"$A$99999999999", 1, 2147483647, 1},  // held at the end of int
  };
  for (const auto& c : cases) ExpectParses(ExcelUtils::ParseRangeStartCell, c);
}

TEST(ExcelAddress, ParseRangeEndCell) {
  const AddressParseCase cases[] = {
      {"$B$3:$D$9", 1, 9, 4},
      {"$AB$12:$AC$20", 1, 20, 29},
      {"$B$3", 0, -1, -1},     // no colon
      {"$B$3:", 0, -1, -1},    // colon at the end
      {"$B$3:D9", 0, -1, -1},  // no dollar after the colon
      {"$B$3:$", 0, -1, -1},
      {"$B$3:$AB", 0, -1, -1},
      {"$AAA$1:$XFD$3", 1, 3, 16384},
      {"$A$1:$XFE$3", 0, -1, -1},
      {"$3:$7", 0, 7, -1},
  };
  for (const auto& c : cases) ExpectParses(ExcelUtils::ParseRangeEndCell, c);
}

TEST(ExcelAddress, ParseCellAddress) {
  const auto parse = [](const std::string& text, int& row, int& column) {
    return ExcelUtils::ParseCellAddress(text, row, column);
  };
  const AddressParseCase cases[] = {
      {"$b$4", 1, 4, 2},       // upper-cased first
      {"$ab$12", 1, 12, 28},
      {"$ZZ$1", 1, 1, 702},
      {"$xfd$9", 1, 9, 16384},
      {"$5", 0, -1, -1},       // a row reference is not a cell here
      {"B4", 0, -1, -1},
      {"", 0, -1, -1},
      {"$a", 0, -1, -1},
      {"$ab", 0, -1, -1},
  };
  for (const auto& c : cases) ExpectParses(parse, c);
}

}  // namespace
