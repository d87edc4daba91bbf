// Results calculated on open, for books as the writers of programs leave them
// (an empty stored value; a request to calculate everything) and for books
// made to exhaust the calculation (deep formulas, doubling texts, one long
// shared formula over many cells).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/excel/cell_reference.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/platform/excel/repeated_text.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace plat::xl;

CellValue ValueAt(const Workbook& book, const std::string& ref) {
  CellRef cell;
  EXPECT_EQ(ParseCellRef(ref, cell), RefStatus::Ok) << ref;
  return book.ValueAt(0, cell);
}

using gridora::testing::Repeated;

#define XLSX_MAIN "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
#define XLSX_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
#define XLSX_RELS "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"

// A book of one sheet "F" as its parts, the way a writer that builds the XML
// itself leaves them: `rows` is the content of sheetData, `calcPr` the
// element as written (or "").
std::vector<std::uint8_t> RawBook(const std::string& rows, const std::string& calcPr) {
  const std::vector<PackagePart> parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
       "ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL
                      "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook " XLSX_MAIN " xmlns:r=\"" XLSX_REL "\"><sheets><sheet name=\"F\" sheetId=\"1\" "
                          "r:id=\"rId1\"/></sheets>" + calcPr + "</workbook>"},
      {"xl/_rels/workbook.xml.rels", XLSX_RELS "<Relationship Id=\"rId1\" Type=\"" XLSX_REL
                                     "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", "<worksheet " XLSX_MAIN "><sheetData>" + rows + "</sheetData></worksheet>"},
  };
  return WritePackageParts(parts);
}

std::unique_ptr<Workbook> Open(const std::vector<std::uint8_t>& bytes) {
  return ReadWorkbookFromBytes(bytes, "C:\\Books\\written.xlsx");
}

// As openpyxl writes a formula: no type, an empty value, and a request for a
// full calculation.
TEST(XlsxCalculationTest, AnEmptyStoredValueIsCalculated) {
  const auto book = Open(RawBook("<row r=\"1\"><c r=\"A1\" t=\"n\"><v>20</v></c></row>"
                                 "<row r=\"2\"><c r=\"A2\" t=\"n\"><v>22.5</v></c></row>"
                                 "<row r=\"3\"><c r=\"A3\"><f>SUM(A1:A2)</f><v></v></c>"
                                 "<c r=\"B3\"><f>A3*2</f><v/></c></row>",
                                 "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>"));
  EXPECT_EQ(ValueAt(*book, "A3"), CellValue{42.5});
  EXPECT_EQ(ValueAt(*book, "B3"), CellValue{85.0});
}

// As libxlsxwriter writes a book: every formula with a stored 0 and
// fullCalcOnLoad. What the evaluator cannot calculate as the spreadsheet
// would keeps its stored value.
std::vector<std::uint8_t> WriterBook(bool fullCalculation) {
  gridora::testing::XlsxFixture fixture;
  lxw_worksheet* sheet = fixture.AddSheet("F");
  worksheet_write_number(sheet, 0, 0, 20, nullptr);
  worksheet_write_number(sheet, 1, 0, 22.5, nullptr);
  worksheet_write_formula(sheet, 2, 0, "=SUM(A1:A2)", nullptr);
  worksheet_write_formula(sheet, 2, 1, "=A3*2", nullptr);  // uses a cell recalculated too
  worksheet_write_formula_num(sheet, 3, 0, "=VLOOKUP(20,A1:A2,1)", nullptr, 7);
  workbook_define_name(fixture.Book(), "Looked", "=VLOOKUP(20,F!$A$1:$A$2,1)+0");
  workbook_define_name(fixture.Book(), "Through", "=Looked");
  worksheet_write_formula_num(sheet, 3, 1, "=Through+1", nullptr, 8);
  worksheet_write_array_formula_num(sheet, 4, 0, 4, 0, "{=SUM(A1:A2*2)}", nullptr, 85);
  if (!fullCalculation)
    fixture.EditPart("xl/workbook.xml", [](pugi::xml_document& doc) {
      doc.document_element().child("calcPr").remove_attribute("fullCalcOnLoad");
    });
  return fixture.Build();
}

TEST(XlsxCalculationTest, FullCalculationOnLoadIsHonoured) {
  const auto book = Open(WriterBook(true));
  EXPECT_TRUE(book->fullCalcOnLoad);
  const std::pair<const char*, CellValue> expected[] = {
      {"A3", 42.5},
      {"B3", 85.0},
      {"A4", 7.0},  // a function the evaluator does not know
      {"B4", 8.0},  // the same through two names
      {"A5", 85.0},  // an array formula
  };
  for (const auto& [ref, value] : expected) EXPECT_EQ(ValueAt(*book, ref), value) << ref;
}

TEST(XlsxCalculationTest, WithoutFullCalculationStoredValuesStay) {
  const auto book = Open(WriterBook(false));
  EXPECT_FALSE(book->fullCalcOnLoad);
  EXPECT_EQ(ValueAt(*book, "A3"), CellValue{0.0});
  EXPECT_EQ(ValueAt(*book, "B3"), CellValue{0.0});
}

std::string FormulaCell(const std::string& ref, const std::string& formula) {
  return "<c r=\"" + ref + "\"><f>" + formula + "</f></c>";
}

// Each of these once ended the process, or took gigabytes.
TEST(XlsxCalculationTest, DamagedFormulasAreValueErrors) {
  std::string rows = "<row r=\"1\">" + FormulaCell("A1", "1" + Repeated("+1", 19999)) +
                     FormulaCell("B1", "1" + Repeated("%", 20000)) + FormulaCell("C1", "1" + Repeated("+1", 4095)) +
                     "<c r=\"D1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
  // D2..D30 double D1: texts stop at 32,767 characters.
  for (int row = 2; row <= 30; ++row) {
    const std::string r = std::to_string(row);
    rows += "<row r=\"" + r + "\">" + FormulaCell("D" + r, "D" + std::to_string(row - 1) + "&amp;D" +
                                                            std::to_string(row - 1)) + "</row>";
  }
  const auto book = Open(RawBook(rows, ""));
  EXPECT_EQ(ValueAt(*book, "A1"), CellValue{CellError::Value});
  EXPECT_EQ(ValueAt(*book, "B1"), CellValue{CellError::Value});
  EXPECT_EQ(ValueAt(*book, "C1"), CellValue{4096.0});
  EXPECT_EQ(ValueAt(*book, "D15"), CellValue{std::string(16384, 'x')});
  EXPECT_EQ(ValueAt(*book, "D16"), CellValue{CellError::Value});
  EXPECT_EQ(ValueAt(*book, "D30"), CellValue{CellError::Value});
}

// One shared formula of 200 KB over 20,000 cells: damaged in each of them,
// its text held once.
TEST(XlsxCalculationTest, ALongSharedFormulaIsKeptOnce) {
  constexpr int kRows = 20000;
  const std::string formula = "A1" + Repeated("+A1", 200 * 1024 / 3);
  std::string rows = "<row r=\"1\"><c r=\"B1\"><f t=\"shared\" ref=\"B1:B" + std::to_string(kRows) +
                     "\" si=\"0\">" + formula + "</f></c></row>";
  for (int row = 2; row <= kRows; ++row) {
    const std::string r = std::to_string(row);
    rows += "<row r=\"" + r + "\"><c r=\"B" + r + "\"><f t=\"shared\" si=\"0\"/></c></row>";
  }
  const auto book = Open(RawBook(rows, ""));
  EXPECT_EQ(ValueAt(*book, "B1"), CellValue{CellError::Value});
  EXPECT_EQ(ValueAt(*book, "B20000"), CellValue{CellError::Value});
}

}  // namespace
