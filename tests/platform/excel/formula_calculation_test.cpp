// Calculation on open of formulas a generator left without values: each
// formula after the cells it reads, whatever their order in the file, and
// a loop of references as the spreadsheet shows it with iteration off.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace plat::xl;

// The formulas by cell, written without values.
std::vector<std::uint8_t> BookOf(const std::vector<std::pair<const char*, const char*>>& formulas) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("Calc");
  for (std::uint32_t row = 0; row < 3; ++row) worksheet_write_number(sheet, row, 0, row + 1.0, nullptr);
  for (const auto& [ref, formula] : formulas) {
    CellRef cell;
    ParseCellRef(ref, cell);
    worksheet_write_formula(sheet, cell.row - 1, static_cast<lxw_col_t>(cell.column - 1), formula, nullptr);
  }
  fixture.EditPart(gridora::testing::XlsxFixture::SheetPart(1), [](pugi::xml_document& doc) {
    for (pugi::xml_node row : doc.document_element().child("sheetData").children("row"))
      for (pugi::xml_node c : row.children("c"))
        if (c.child("f")) c.remove_child("v");
  });
  return fixture.Build();
}

void ExpectValues(const Workbook& book, const std::vector<std::pair<const char*, CellValue>>& expected) {
  for (const auto& [ref, value] : expected) {
    CellRef cell;
    ParseCellRef(ref, cell);
    EXPECT_EQ(book.ValueAt(0, cell), value) << ref;
  }
}

// A1:A3 hold 1, 2, 3.
TEST(FormulaCalculationTest, FormulasAfterTheCellsTheyReadInAnyOrder) {
  const auto book = ReadWorkbookFromBytes(
      BookOf({{"B1", "=B2*2"}, {"B2", "=B3+1"}, {"B3", "=SUM(C1:C3)"},  // a chain against the file's order
              {"C1", "=A1*10"}, {"C2", "=A2*10"}, {"C3", "=A3*10"},
              {"D1", "=COUNTIF(E:E,\">1\")"},  // a whole column of cells calculated later
              {"E1", "=A1"}, {"E2", "=A2"}, {"E3", "=A3"},
              {"F1", "=IF(A1>5,F2,7)"}, {"F2", "=F1"}}),  // a read not made is no loop
      "C:\\Books\\order.xlsx");
  ExpectValues(*book, {{"B1", 122.0}, {"B2", 61.0}, {"B3", 60.0}, {"D1", 2.0}, {"F1", 7.0}, {"F2", 7.0}});
}

TEST(FormulaCalculationTest, CellsInALoopOfReferencesAreZero) {
  const auto book = ReadWorkbookFromBytes(
      BookOf({{"B1", "=C1+1"}, {"C1", "=D1+1"}, {"D1", "=B1+1"},  // a loop of three
              {"E1", "=E1+1"},                                   // a cell reading itself
              {"F1", "=B1+5"},                                   // reads the loop, is not in it
              {"B2", "=SUM(B:B)+A1"},                            // its own column
              {"C2", "=COUNTIF(C:C,0)"},
              {"D2", "=A1*2"}}),                                 // after the loops, as ever
      "C:\\Books\\loops.xlsx");
  ExpectValues(*book, {{"B1", 0.0}, {"C1", 0.0}, {"D1", 0.0}, {"E1", 0.0}, {"F1", 5.0}, {"B2", 0.0}, {"C2", 0.0},
                       {"D2", 2.0}});
}

}  // namespace
