// The add-in's utilities: column and cell names from the one column-letter
// codec, range addresses that are never read past their end, the documents
// folder with its fallback, and small texts.
#include "addin/uti_func.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/msgbox.h"
#include "platform/win/shell_folders.h"
#include "tests/support/machine_fixture.h"

namespace {

using AddinUtiFuncTest = gridora::testing::MachineTest;

TEST_F(AddinUtiFuncTest, ColumnAndCellNamesCoverTheWholeSheet) {
  struct Case {
    int column;
    const char* name;
  };
  // Column names count in bijective base 26: 27 is 'AA', 28 'AB', 52 'AZ', 53 'BA', 702 'ZZ', 703
  // 'AAA'. 16384 ('XFD') is the last column, and 0 or 16385 give an empty name.
  const Case cases[] = {
      {1, "A"},     {26, "Z"},     {27, "AA"},     {52, "AZ"}, {53, "BA"},
      {702, "ZZ"},  {703, "AAA"},  {16384, "XFD"}, {0, ""},    {16385, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(CUtiFunc::GetColumnName(c.column), c.name);
    // The cell name is the absolute address $column$row. It is empty whenever the column name is
    // empty, and row 0 also gives empty.
    EXPECT_EQ(CUtiFunc::GetCellName(7, c.column), *c.name ? "$" + std::string(c.name) + "$7" : "");
  }
  EXPECT_EQ(CUtiFunc::GetCellName(0, 1), "");
}

TEST_F(AddinUtiFuncTest, ParseRangeLastCellReadsOnlyAnAbsoluteCellAfterTheColon) {
  constexpr int kUntouched = -7;
  struct Case {
    const char* text;
    int result;
    int row;
    int column;
  };
  // Only the text after the colon is read, and it must be $LETTERS$DIGITS in upper case. For
  // example '$AB$12' gives row 12, column 28. Relative or lower-case cells, a column past XFD, a
  // missing colon and text that ends early all return 0.
  const Case cases[] = {
      {"$A$1:$C$7", 1, 7, 3},
      {"$A$1:$AB$12", 1, 12, 28},
      {"$A$1:$XFD$1048576", 1, 1048576, 16384},
      {"$A$1", 0, kUntouched, kUntouched},
      {"$A$1:C7", 0, kUntouched, kUntouched},
      {"$A$1:$AB", 0, kUntouched, kUntouched},  // ends after the letters
      {"$A$1:$", 0, kUntouched, kUntouched},
      {"$A$1:", 0, kUntouched, kUntouched},
      {"$A$1:$XFE$2", 0, kUntouched, kUntouched},  // past the last column
      {"$A$1:$c$7", 0, kUntouched, kUntouched},
      {"", 0, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // An exact-size copy, so a read past the text shows under the sanitizer.
    const std::string text(c.text);
    // Reset on each pass so a refused text shows that it left both outputs as they were.
    int row = kUntouched, column = kUntouched;
    EXPECT_EQ(CUtiFunc::ParseRangeLastCell(text, row, column), c.result);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(column, c.column);
  }
}

TEST_F(AddinUtiFuncTest, SpecialFolderIsTheDocumentsFolderOrTheCurrentOne) {
  // The documents folder comes back with a trailing backslash.
  EXPECT_EQ(CUtiFunc::GetSpecialFolder(), "C:\\users\\user\\Documents\\");
  EXPECT_EQ(plat::LiveItemIdLists(), 0u);  // the list is freed
  EXPECT_EQ(plat::ShellAllocatorReferences(), 0u);  // and the allocator released

  // When the shell cannot give CSIDL_PERSONAL, the current folder '.\\' is used instead.
  plat::SetShellFolderFailure(CSIDL_PERSONAL);
  EXPECT_EQ(CUtiFunc::GetSpecialFolder(), ".\\");
}

TEST_F(AddinUtiFuncTest, TrailingBackslashIsAddedOnce) {
  // A backslash is appended only when the text does not already end in one, so an empty path
  // becomes a lone backslash.
  for (const auto& [path, expected] : {std::pair{"", "\\"}, std::pair{"C:\\a", "C:\\a\\"},
                                       std::pair{"C:\\a\\", "C:\\a\\"}}) {
    std::string text = path;
    AddTrailingBackslash(text);
    EXPECT_EQ(text, expected);
  }
}

TEST_F(AddinUtiFuncTest, TextsAndTemporaryNames) {
  EXPECT_EQ(CUtiFunc::IntToString(-42), "-42");
  CUtiFunc::ShowNumber(2147483647L);
  ASSERT_EQ(plat::MessageBoxes().size(), 1u);
  EXPECT_EQ(plat::MessageBoxes()[0].text, "2147483647");
  // The .tmp check ignores case and needs the dot, so 'tmp' alone and '.tmpx' fail.
  EXPECT_TRUE(CUtiFunc::IsTempFileName("Costs.TMP"));
  EXPECT_TRUE(CUtiFunc::IsTempFileName(".tmp"));
  EXPECT_FALSE(CUtiFunc::IsTempFileName("Costs.tmpx"));
  EXPECT_FALSE(CUtiFunc::IsTempFileName("tmp"));
}

TEST_F(AddinUtiFuncTest, SharedOperationsKeepTheirTolerance) {
  // The tolerance sits between the two cases: a difference of 0.9e-6 counts as equal and 1.1e-6
  // does not.
  EXPECT_EQ(CUtiFunc::IsEqual(1.0, 1.0 + 0.9e-6), 1);
  EXPECT_EQ(CUtiFunc::IsEqual(1.0, 1.0 + 1.1e-6), 0);
  int row = 0, column = 0;
  // The sheet prefix before '!' is passed over and the first cell after it is read: $AB$12 gives
  // row 12, column 28.
  EXPECT_EQ(CUtiFunc::ParseRangeFirstCell("Sheet1!$AB$12:$AC$20", row, column), 1);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 28);
}

}  // namespace
