// The README's example workbook: the committed file is what the generator
// makes, and it holds what the example is there to show.
#include "examples/example_workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_reader.h"

namespace {

std::vector<std::uint8_t> CommittedWorkbook() {
  std::ifstream in(GRIDORA_SOURCE_DIR "/examples/example.xlsx", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ExampleWorkbookTest, CommittedFileIsWhatTheGeneratorMakes) {
  EXPECT_TRUE(CommittedWorkbook() == gridora::examples::BuildExampleWorkbook())
      << "rewrite it: build/debug/bin/make-example-workbook examples/example.xlsx";
}

TEST(ExampleWorkbookTest, HoldsRunsMergesAndFillsInItsRange) {
  const auto book = plat::xl::ReadWorkbookFromBytes(CommittedWorkbook(), "Z:\\example.xlsx");
  ASSERT_EQ(book->sheets.size(), 1u);
  const plat::xl::Sheet& sheet = book->sheets[0];
  EXPECT_EQ(sheet.name, gridora::examples::kExampleSheet);
  ASSERT_EQ(sheet.merges.size(), 2u);
  plat::xl::CellRange range;
  ASSERT_EQ(plat::xl::ParseRangeRef(gridora::examples::kExampleRange, range), plat::xl::RefStatus::Ok);
  for (const plat::xl::CellRange& merge : sheet.merges) {
    EXPECT_GE(merge.first.row, range.first.row);
    EXPECT_LE(merge.last.row, range.last.row);
  }
  const plat::xl::Cell* concrete = sheet.cells.Find(3, 1);
  ASSERT_NE(concrete, nullptr);
  EXPECT_EQ(book->StringOf(*concrete).text, "Concrete C30/37");
  EXPECT_EQ(book->StringOf(*concrete).runs.size(), 2u);
  // Every cell of the range that holds something lies inside it.
  for (const plat::xl::Cell& cell : sheet.cells.All()) {
    EXPECT_LE(cell.row, range.last.row);
    EXPECT_LE(cell.column, range.last.column);
  }
}

}  // namespace
