// Saving: put values survive save and reopening, every part the save does
// not rewrite stays byte for byte, new books are written whole.
#include "platform/excel/xlsx_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/platform/excel/sample_workbook.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using namespace plat::xl;
using gridora::testing::ZipPart;

// Its spacing and entity would change if the part were parsed and written again, so equal bytes
// show it was copied.
constexpr char kCustomXml[] = "<?xml version=\"1.0\"?><root xmlns=\"urn:gridora-test\">  spaced &amp; kept </root>";
// Binary bytes including a NUL; the explicit length keeps all 9.
const std::string kVbaLike("\x00\x01\x02\xFFvba\r\n", 9);

// The sample with a calculation chain and two parts the spreadsheet does not model.
std::vector<std::uint8_t> SampleWithForeignParts() {
  std::vector<ZipPart> parts = gridora::testing::ReadZipParts(gridora::testing::SampleWorkbook());
  // Inserts the added text before the first occurrence of `before` in the named part; if `before`
  // is missing, std::string::insert throws std::out_of_range.
  auto edit = [&](const std::string& name, const std::string& before, const std::string& added) {
    for (ZipPart& part : parts)
      if (part.name == name) part.data.insert(part.data.find(before), added);
  };
  // Content types for the three added parts; only the calculation chain also gets a workbook
  // relationship below.
  edit("[Content_Types].xml", "</Types>",
       "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
       "spreadsheetml.calcChain+xml\"/><Override PartName=\"/customXml/item1.xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/vbaProject.bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>");
  edit("xl/_rels/workbook.xml.rels", "</Relationships>",
       "<Relationship Id=\"rId90\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "calcChain\" Target=\"calcChain.xml\"/>");
  // The chain lists D1, the formula cell that the tests overwrite with a string.
  parts.push_back({"xl/calcChain.xml", "<?xml version=\"1.0\"?><calcChain xmlns=\"http://schemas.openxmlformats.org/"
                                       "spreadsheetml/2006/main\"><c r=\"D1\" i=\"1\"/></calcChain>"});
  parts.push_back({"customXml/item1.xml", kCustomXml});
  parts.push_back({"xl/vbaProject.bin", kVbaLike});
  return gridora::testing::WriteZipParts(parts);
}

// Reads the whole file; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class XlsxWriterTest : public gridora::testing::MachineTest {
 protected:
  // Writes the bytes to the machine's drive C and closes the stream before reading, so the reader
  // sees all of them.
  std::unique_ptr<Workbook> WriteAndOpen(const std::vector<std::uint8_t>& bytes, const char* name) {
    std::ofstream out(DriveC() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return ReadWorkbook(std::string("C:\\") + name);
  }
};

TEST_F(XlsxWriterTest, PutValuesSurviveSaveAndReopening) {
  auto book = WriteAndOpen(SampleWithForeignParts(), "book.xlsx");
  // Recorded before the puts, to check that a number put over A1 keeps its style.
  const std::uint32_t styleOfA1 = book->sheets[0].cells.Find(1, 1)->style;
  // Leading and trailing spaces, a tab, and a literal _x..._ sequence, all of which must come back
  // exactly as written.
  const std::string spaced = "  lead _x0041_ and\ttab ";
  const std::pair<CellRef, CellValue> puts[] = {
      {{1, 1}, 7.25},                        // over a number, keeping its format
      {{1, 4}, std::string("no formula")},   // over a formula
      {{1, 3}, CellError::Div0},             // over a boolean
      {{2, 2}, std::string("Neu ü")},        // a new cell in an existing row
      {{40, 3}, spaced},                     // a new row
      {{3, 1}, false},                       // over an inline string
      {{5, 1}, std::monostate{}},            // emptied
      {{1, 16384}, 1e300},
  };
  for (const auto& [cell, value] : puts) book->PutValue(0, cell, value);
  // Puts mark the book changed, and a successful save clears the mark.
  EXPECT_TRUE(book->Changed());
  SaveWorkbook(*book);
  EXPECT_FALSE(book->Changed());
  const auto reopened = ReadWorkbook("C:\\book.xlsx");
  for (const auto& [cell, value] : puts)
    EXPECT_EQ(reopened->ValueAt(0, cell), value) << cell.row << "," << cell.column;
  EXPECT_EQ(reopened->sheets[0].cells.Find(1, 1)->style, styleOfA1);
  // The string put over D1 leaves the cell without a formula.
  EXPECT_EQ(reopened->sheets[0].cells.Find(1, 4)->formula, kNoIndex);
  EXPECT_EQ(std::get<std::string>(reopened->ValueAt(0, {1, 2})), "Zürich € 東京");  // untouched
  // Comments and drawing shapes must survive the save, even though the sheet part is rewritten.
  EXPECT_EQ(reopened->sheets[0].comments.size(), 2u);
  EXPECT_EQ(reopened->sheets[0].drawing.size(), book->sheets[0].drawing.size());
}

TEST_F(XlsxWriterTest, PartsTheSaveDoesNotRewriteStayByteForByte) {
  const std::vector<std::uint8_t> original = SampleWithForeignParts();
  auto book = WriteAndOpen(original, "book.xlsx");
  book->PutValue(0, {1, 4}, std::string("replaces the formula"));
  // SaveWorkbookAs switches the book to the new path and leaves the opened file untouched.
  SaveWorkbookAs(*book, "C:\\copy.xlsx");
  EXPECT_EQ(book->path, "C:\\copy.xlsx");
  const std::vector<std::uint8_t> saved = FileBytes(DriveC() / "copy.xlsx");
  EXPECT_EQ(FileBytes(DriveC() / "book.xlsx"), original);
  // Rewritten: the sheet, the shared strings, and the chain's removal.
  const std::set<std::string> rewritten = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/calcChain.xml",
                                           "xl/_rels/workbook.xml.rels", "[Content_Types].xml"};
  // Every part outside the rewritten set must be identical to its bytes in the original.
  for (const ZipPart& part : gridora::testing::ReadZipParts(original)) {
    if (!rewritten.contains(part.name)) {
      EXPECT_EQ(gridora::testing::ZipPartData(saved, part.name), part.data) << part.name;
    }
  }
  EXPECT_EQ(gridora::testing::ZipPartData(saved, "customXml/item1.xml"), kCustomXml);
  EXPECT_EQ(gridora::testing::ZipPartData(saved, "xl/vbaProject.bin"), kVbaLike);
  // The chain is expected to have no data in the copy, and both references to it are gone.
  EXPECT_EQ(gridora::testing::ZipPartData(saved, "xl/calcChain.xml"), "");
  EXPECT_EQ(gridora::testing::ZipPartData(saved, "[Content_Types].xml").find("calcChain"), std::string::npos);
  EXPECT_EQ(gridora::testing::ZipPartData(saved, "xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
  EXPECT_EQ(std::get<std::string>(ReadWorkbook("C:\\copy.xlsx")->ValueAt(0, {1, 4})), "replaces the formula");
}

TEST_F(XlsxWriterTest, AnUnchangedBookSavesTheSameBytes) {
  const std::vector<std::uint8_t> original = gridora::testing::SampleWorkbook();
  auto book = WriteAndOpen(original, "same.xlsx");
  SaveWorkbookAs(*book, "C:\\again.xlsx");
  // With no puts, the saved package must equal the original byte for byte.
  EXPECT_EQ(FileBytes(DriveC() / "again.xlsx"), original);
}

TEST_F(XlsxWriterTest, ANewBookIsWrittenWholeAndThenSavedByParts) {
  // A new book of three sheets, written whole by its first save, which also clears IsNew.
  auto book = NewWorkbook(3);
  book->PutValue(1, {2, 3}, 12.5);
  SaveWorkbookAs(*book, "C:\\new.xlsx");
  EXPECT_FALSE(book->IsNew());
  auto reopened = ReadWorkbook("C:\\new.xlsx");
  ASSERT_EQ(reopened->sheets.size(), 3u);
  EXPECT_EQ(reopened->sheets[2].name, "Sheet3");
  EXPECT_TRUE(reopened->sheets[0].view.tabSelected);
  EXPECT_EQ(reopened->ValueAt(1, {2, 3}), CellValue(12.5));
  // The defaults: Calibri as the normal font, and the second fill as the Gray125 pattern.
  EXPECT_EQ(reopened->styles.fonts[reopened->styles.normalFont].name, "Calibri");
  EXPECT_EQ(reopened->styles.fills[1].pattern, PatternType::Gray125);
  // Only a number was put, so the package has no strings yet.
  EXPECT_TRUE(reopened->strings.empty());
  // The first string needs a shared strings part the package does not have.
  book->PutValue(0, {1, 1}, std::string("first ☺"));
  // A boolean put over the earlier number in the same cell.
  book->PutValue(1, {2, 3}, true);
  SaveWorkbook(*book);
  reopened = ReadWorkbook("C:\\new.xlsx");
  EXPECT_EQ(std::get<std::string>(reopened->ValueAt(0, {1, 1})), "first ☺");
  EXPECT_EQ(reopened->ValueAt(1, {2, 3}), CellValue(true));
  // The second save must add to the shared strings that the first save created, keeping "first ☺".
  book->PutValue(2, {1, 1}, std::string("second"));
  SaveWorkbook(*book);
  reopened = ReadWorkbook("C:\\new.xlsx");
  EXPECT_EQ(std::get<std::string>(reopened->ValueAt(0, {1, 1})), "first ☺");
  EXPECT_EQ(std::get<std::string>(reopened->ValueAt(2, {1, 1})), "second");
}

TEST_F(XlsxWriterTest, ANumberWithoutAValueIsSavedAsTheNumberError) {
  auto book = NewWorkbook(1);
  // Infinity and NaN have no value in the file, so both must read back as the #NUM error.
  book->PutValue(0, {1, 1}, std::numeric_limits<double>::infinity());
  book->PutValue(0, {1, 2}, std::numeric_limits<double>::quiet_NaN());
  SaveWorkbookAs(*book, "C:\\nan.xlsx");
  const auto reopened = ReadWorkbook("C:\\nan.xlsx");
  EXPECT_EQ(reopened->ValueAt(0, {1, 1}), CellValue(CellError::Num));
  EXPECT_EQ(reopened->ValueAt(0, {1, 2}), CellValue(CellError::Num));
}

TEST_F(XlsxWriterTest, AFailedSaveChangesNothing) {
  auto book = WriteAndOpen(gridora::testing::SampleWorkbook(), "kept.xlsx");
  book->PutValue(0, {1, 1}, 1.0);
  struct Case {
    const char* path;
    XlsxErrorKind kind;
  };
  // A missing folder and a web path each fail with their own kind of error.
  for (const Case& c : {Case{"C:\\no such folder\\x.xlsx", XlsxErrorKind::WriteFailed},
                        Case{"https://server/x.xlsx", XlsxErrorKind::WebPath}}) {
    try {
      SaveWorkbookAs(*book, c.path);
      ADD_FAILURE() << c.path;
    } catch (const XlsxError& error) {
      EXPECT_EQ(error.kind(), c.kind) << error.what();
    }
  }
  // After both failures, the book is still changed and keeps its old path.
  EXPECT_TRUE(book->Changed());
  EXPECT_EQ(book->path, "C:\\kept.xlsx");
  auto fresh = NewWorkbook(1);
  EXPECT_THROW(SaveWorkbook(*fresh), XlsxError);  // no name yet
}

}  // namespace

namespace {

// Two builds from the same calls must give equal bytes, which the byte-for-byte tests depend on;
// the shape's name must also read back.
TEST(XlsxFixtureTest, TheSameCallsGiveTheSameBytes) {
  auto build = [] {
    gridora::testing::XlsxFixture fixture;
    lxw_worksheet* sheet = fixture.AddSheet("One");
    worksheet_write_string(sheet, 0, 0, "text", nullptr);
    fixture.SetInlineString(1, "A1", "inline");
    fixture.AddAnchors(1, "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"1\" cy=\"1\"/>"
                          "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"S\"/><xdr:cNvSpPr/></xdr:nvSpPr>"
                          "<xdr:spPr/></xdr:sp><xdr:clientData/></xdr:absoluteAnchor>");
    return fixture.Build();
  };
  const std::vector<std::uint8_t> first = build();
  EXPECT_EQ(build(), first);
  EXPECT_EQ(ReadWorkbookFromBytes(first, "C:\\f.xlsx")->sheets[0].drawing.at(0).shape.name, "S");
}

}  // namespace
