/*
 * Tests FindSheetRows and the reader that relies on it. FindSheetRows finds the content of the
 * sheetData element directly under a worksheet part's root and returns its begin and end offsets,
 * plus the end offset of each piece, where each piece is a run of whole rows. The first tests call
 * it directly: content it finds, inputs it declines, and where it cuts. The later tests build
 * packages around generated sheet parts and read them whole, checking every cell, error messages
 * and offsets from later pieces, the node and cell limits, and a part in another encoding. The
 * MachineTest reset puts back limits that a test lowered.
 */
#include "platform/excel/xlsx_sheet_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/table_size_limit.h"
#include "platform/excel/xlsx_error.h"
#include "platform/excel/xlsx_package_parts.h"
#include "platform/excel/xlsx_read_limits.h"
#include "platform/excel/xlsx_reader.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using plat::xl::detail::FindSheetRows;
using plat::xl::detail::SheetRows;

// Start tag of the root with the main namespace, used as the prefix of the generated sheet parts.
constexpr const char* kMain = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// The machine reset between tests puts back the limits a test lowered.
class XlsxSheetRowsTest : public gridora::testing::MachineTest {};

TEST_F(XlsxSheetRowsTest, FindsTheRowsOfTheFirstSheetDataBelowTheRoot) {
  struct Case {
    const char* name;
    std::string xml;
    std::string rows;  // the content found
  };
  // Each part's content must be found exactly, even when the end tag appears inside a quoted
  // value, a comment, CDATA or a processing instruction, or in a sheetData nested deeper than the
  // root's child.
  const Case cases[] = {
      {"plain", std::string(kMain) + "<cols/><sheetData><row r=\"1\"/></sheetData><mergeCells/></worksheet>",
       "<row r=\"1\"/>"},
      {"declaration and mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData><row/>"
                               "</sheetData></worksheet>",
       "<row/>"},
      {"prefixed names", "<x:worksheet><x:sheetData><x:row><x:c/></x:row></x:sheetData></x:worksheet>",
       "<x:row><x:c/></x:row>"},
      {"markup in quotes, comments and CDATA",
       "<worksheet><sheetData><row a=\"</sheetData>\" b='>'/><!-- </sheetData> --><![CDATA[</sheetData>]]>"
       "<?pi </sheetData>?></sheetData></worksheet>",
       "<row a=\"</sheetData>\" b='>'/><!-- </sheetData> --><![CDATA[</sheetData>]]><?pi </sheetData>?>"},
      {"a deeper sheetData is no sheet's", "<worksheet><extLst><sheetData><row/></sheetData></extLst>"
                                          "<sheetData><row r=\"2\"/></sheetData></worksheet>",
       "<row r=\"2\"/>"},
  };
  for (const Case& c : cases) {
    // The second argument is the piece size in bytes; 1 << 16 is 65536, far above these parts, so
    // each one is a single piece.
    const std::optional<SheetRows> rows = FindSheetRows(c.xml, 1 << 16);
    ASSERT_TRUE(rows) << c.name;
    // The span from begin to end covers only the content between the tags, never the tags
    // themselves.
    EXPECT_EQ(c.xml.substr(rows->begin, rows->end - rows->begin), c.rows) << c.name;
    // pieces holds the end offset of each piece, so a single piece ends where the content ends.
    EXPECT_EQ(rows->pieces, std::vector<std::size_t>{rows->end}) << c.name;
  }
}

TEST_F(XlsxSheetRowsTest, LeavesToTheParserWhatItDoesNotKnow) {
  // Every case must yield no result: no rows, an encoding or document type it does not take on, or
  // markup whose end of sheetData cannot be found for sure; the lengths given with the NUL cases
  // keep their embedded NULs in the string.
  const std::pair<const char*, std::string> cases[] = {
      {"no sheetData", "<worksheet><cols/></worksheet>"},
      {"empty sheetData", "<worksheet><sheetData/></worksheet>"},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet><sheetData><row/>"
                           "</sheetData></worksheet>"},
      {"UTF-16", std::string("<\0w\0>\0", 6)},
      {"a document type", "<!DOCTYPE worksheet [<!ENTITY e \"<row/>\">]><worksheet><sheetData>&e;</sheetData>"
                          "</worksheet>"},
      {"unterminated tag", "<worksheet><sheetData><row r=\"1></sheetData></worksheet>"},
      {"unterminated comment", "<worksheet><sheetData><!-- </sheetData></worksheet>"},
      {"sheetData ends as another element", "<worksheet><sheetData><row></sheetData></row></worksheet>"},
      {"no end", "<worksheet><sheetData><row/>"},
      // The parser takes a NUL for the end of its text: a piece would end
      // there, well-formed, without the rows after it.
      {"a NUL between rows", std::string("<worksheet><sheetData><row/>\0<row/></sheetData></worksheet>", 59)},
      {"a NUL before the rows", std::string("<worksheet>\0<sheetData><row/></sheetData></worksheet>", 53)},
  };
  for (const auto& [name, xml] : cases) EXPECT_FALSE(FindSheetRows(xml, 1 << 16)) << name;
}

TEST_F(XlsxSheetRowsTest, CutsWholeRowsOfAtLeastThePieceSize) {
  const std::string row = "<row><c><v>1</v></c></row>";  // 26 bytes
  std::string xml = "<worksheet><sheetData>";
  for (int i = 0; i < 5; ++i) xml += row;
  xml += "</sheetData></worksheet>";
  // Rows are 26 bytes and a piece is cut once it reaches 40: one row (26) is short, two (52) are
  // enough, giving cuts at 52 and 104. The fifth row is left alone and ends at 130, although it is
  // under 40.
  const std::optional<SheetRows> rows = FindSheetRows(xml, 40);
  ASSERT_TRUE(rows);
  const std::size_t begin = rows->begin;
  EXPECT_EQ(rows->pieces, (std::vector<std::size_t>{begin + 52, begin + 104, begin + 130}));
  // With size 0, each row reaches the size alone, so every row is its own piece.
  const std::optional<SheetRows> rowByRow = FindSheetRows(xml, 0);  // never an empty piece
  ASSERT_TRUE(rowByRow);
  EXPECT_EQ(rowByRow->pieces, (std::vector<std::size_t>{begin + 26, begin + 52, begin + 78, begin + 104, begin + 130}));
}

// A sheet part of `rows` rows of `columns` numbers each; every third row
// and every other cell leave out their reference, which then follows the one
// before.
std::string NumbersSheet(int rows, int columns) {
  // Each cell holds r * 100 + c, so a misplaced cell shows a wrong value; the letter arithmetic
  // only covers columns up to 26.
  std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kMain + "<sheetData>";
  for (int r = 1; r <= rows; ++r) {
    // Rows whose number divides by 3 and even-numbered cells have no reference, so the reader must
    // count on from the one before, across piece boundaries too.
    xml += r % 3 == 0 ? "<row>" : "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 1; c <= columns; ++c) {
      const std::string ref = std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(r);
      xml += c % 2 == 0 ? "<c>" : "<c r=\"" + ref + "\">";
      xml += "<v>" + std::to_string(r * 100 + c) + "</v></c>";
    }
    xml += "</row>";
  }
  // The merge after sheetData lets a test check that the rest of the part is read after the
  // pieces.
  return xml + "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>";
}

// The fixture writes one number so that a sheet part exists; that part's data is then swapped
// whole for sheetXml.
std::vector<std::uint8_t> BookWithSheet(const std::string& sheetXml) {
  gridora::testing::XlsxFixture fixture;
  worksheet_write_number(fixture.AddSheet("Data"), 0, 0, 1, nullptr);
  fixture.EditParts([&](std::vector<gridora::testing::ZipPart>& parts) {
    for (auto& part : parts)
      if (part.name == gridora::testing::XlsxFixture::SheetPart(1)) part.data = sheetXml;
  });
  return fixture.Build();
}

// The same with the sheet part stored, not deflated: a part of repeated
// markup would pass the compression ratio limit first.
std::vector<std::uint8_t> StoredBookWithSheet(const std::string& sheetXml) {
  // This book only supplies the other parts of the package; its sheet part is replaced before the
  // package is written with Store.
  std::vector<gridora::testing::ZipPart> parts = gridora::testing::ReadZipParts(BookWithSheet(kMain));
  for (auto& part : parts)
    if (part.name == gridora::testing::XlsxFixture::SheetPart(1)) part.data = sheetXml;
  return plat::xl::WritePackageParts(parts, plat::xl::PartCompression::Store);
}

// `markup` `count` times, between `before` and `after`: one string, built by
// doubling (tens of megabytes).
std::string Repeated(std::string_view before, std::string_view markup, std::uint64_t count,
                     std::string_view after) {
  // The body grows by copying itself, clipped to what remains. For "<x/>" (4 bytes) times 65536,
  // it goes 4, 8, 16 and so on up to 262144 bytes in about 16 appends.
  const std::size_t size = markup.size() * count;
  std::string text;
  text.reserve(before.size() + size + after.size());
  text += before;
  text += markup;
  while (text.size() - before.size() < size)
    text.append(text, before.size(), std::min(text.size() - before.size(), size - (text.size() - before.size())));
  return text += after;
}

// 12000 cells, each with a unique value.
constexpr int kRows = 1500, kColumns = 8;  // some 190 KB: several pieces

TEST_F(XlsxSheetRowsTest, RowsReadInPiecesAreEveryCellInItsPlace) {
  const std::string xml = NumbersSheet(kRows, kColumns);
  // More than two pieces ensures that rows are read from later pieces, not just the first.
  ASSERT_GT(FindSheetRows(xml, 1 << 16)->pieces.size(), 2u);
  const auto book = plat::xl::ReadWorkbookFromBytes(BookWithSheet(xml), "C:\\pieces.xlsx");
  const plat::xl::Sheet& sheet = book->sheets.at(0);
  // An exact count shows that no cell was lost or doubled where pieces meet.
  ASSERT_EQ(sheet.cells.Size(), static_cast<std::size_t>(kRows * kColumns));
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      const plat::xl::Cell* cell = sheet.cells.Find(r, c);
      ASSERT_NE(cell, nullptr) << r << "," << c;
      EXPECT_EQ(cell->number, r * 100 + c) << r << "," << c;
    }
  ASSERT_EQ(sheet.merges.size(), 1u);  // the rest of the part is read too
}

TEST_F(XlsxSheetRowsTest, DamageInALaterPieceIsFoundAndPlacedInThePart) {
  const std::string xml = NumbersSheet(kRows, kColumns);
  // Row 1400 of 1500 lies near the end of the part, past the first pieces; each replacement is
  // looked for from there.
  const std::size_t late = xml.find("<row r=\"1400\">");
  struct Case {
    const char* name;
    std::string from, to, message;
  };
  const Case cases[] = {
      {"not well-formed", "<v>140001</v>", "<v>140001</w>", "is not well-formed XML"},
      {"no number", "<v>140001</v>", "<v>x</v>", "holds no number"},
      {"a cell outside its row", "<c r=\"A1400\">", "<c r=\"A1\">", "is outside its row"},
      {"a NUL between rows", "<row r=\"1400\">", std::string("\0<row r=\"1400\">", 15), "is not well-formed XML"},
  };
  for (const Case& c : cases) {
    std::string damaged = xml;
    const std::size_t at = damaged.find(c.from, late);
    ASSERT_NE(at, std::string::npos) << c.name;
    damaged.replace(at, c.from.size(), c.to);
    try {
      plat::xl::ReadWorkbookFromBytes(BookWithSheet(damaged), "C:\\pieces.xlsx");
      ADD_FAILURE() << c.name << ": read without error";
    } catch (const plat::xl::XlsxError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
      // Only the not-well-formed case is checked for position: the number after "at offset " (10
      // characters) must fall within the replaced text, counted from the start of the part.
      if (c.to.ends_with("</w>")) {  // the offset is the part's, not the piece's
        const std::size_t offset = std::stoul(text.substr(text.find("at offset ") + 10));
        EXPECT_GE(offset, at) << text;
        EXPECT_LE(offset, at + c.to.size()) << text;
      }
    }
  }
}

// Each piece of rows is parsed alone, so the node limit holds for each, not
// for all the rows: those cost what the book holds of them, its cells. The
// limit is lowered to some four pieces of rows (a piece is 64 KiB of markup).
TEST_F(XlsxSheetRowsTest, TheNodeLimitHoldsForEachPieceOfRows) {
  // 65536 XML nodes; the cell limit stays at its default.
  const std::uint64_t limit = std::uint64_t{1} << 16;
  plat::xl::SetXlsxReadLimits({limit, plat::xl::kMaxCells});
  const std::string head = std::string(kMain) + "<sheetData>";
  const std::string tail = "<row r=\"2\"><c r=\"B2\"><v>7</v></c></row></sheetData></worksheet>";
  // Elements the reader passes over, between rows and then within one.
  const std::string between = Repeated(head, "<x/>", limit, tail);
  const auto book = plat::xl::ReadWorkbookFromBytes(StoredBookWithSheet(between), "C:\\nodes.xlsx");
  EXPECT_EQ(std::get<double>(book->ValueAt(0, {2, 2})), 7.0);
  // A single row cannot be cut, so its piece alone passes the limit and the read fails as damaged.
  const std::string within = Repeated(head + "<row>", "<x/>", limit, "</row>" + tail);
  try {
    plat::xl::ReadWorkbookFromBytes(StoredBookWithSheet(within), "C:\\row.xlsx");
    ADD_FAILURE() << "a row past the node limit was read";
  } catch (const plat::xl::XlsxError& error) {
    EXPECT_EQ(error.kind(), plat::xl::XlsxErrorKind::Damaged) << error.what();
    EXPECT_NE(std::string(error.what()).find("holds more XML nodes than the limit"), std::string::npos) << error.what();
  }
}

TEST_F(XlsxSheetRowsTest, ABookHoldsNoMoreCellsThanTheLimit) {
  // The reader's cell limit must never be lower than the largest table the program handles.
  static_assert(plat::xl::kMaxCells >= gridora::kMaxTableCells, "a sheet holding the largest table must open");
  EXPECT_EQ(plat::xl::ActiveXlsxReadLimits().cells, plat::xl::kMaxCells) << "the default after a reset";
  // The limit lowered to four full rows: a sheet of 256 KiB, not of 32 MiB.
  const std::uint64_t limit = std::uint64_t{4} * plat::xl::kMaxColumns;
  plat::xl::SetXlsxReadLimits({plat::xl::kMaxXmlNodes, limit});
  // Full rows of cells without references, then one cell past the limit.
  const std::string row = Repeated("<row>", "<c/>", plat::xl::kMaxColumns, "</row>");
  // Each row has kMaxColumns cells without references, so each one fills a full row. Four such
  // rows reach the limit exactly, and the last row's single cell is one cell past it.
  const std::string xml = Repeated(std::string(kMain) + "<sheetData>", row, limit / plat::xl::kMaxColumns,
                                   "<row><c/></row></sheetData></worksheet>");
  try {
    plat::xl::ReadWorkbookFromBytes(StoredBookWithSheet(xml), "C:\\cells.xlsx");
    ADD_FAILURE() << "a book past the cell limit was read";
  } catch (const plat::xl::XlsxError& error) {
    EXPECT_EQ(error.kind(), plat::xl::XlsxErrorKind::TooLarge) << error.what();
    // The message must name the lowered limit, not the default.
    EXPECT_NE(std::string(error.what()).find("more cells than the limit of " + std::to_string(limit)), std::string::npos)
        << error.what();
  }
}

// FindSheetRows declines this declaration, so the part is parsed whole; the single non-ASCII byte
// must come out as the expected UTF-8 text.
TEST_F(XlsxSheetRowsTest, APartInAnotherEncodingIsReadWhole) {
  const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + kMain +
                          "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Z\xFCrich</t></is></c></row>"
                          "</sheetData></worksheet>";
  const auto book = plat::xl::ReadWorkbookFromBytes(BookWithSheet(xml), "C:\\latin.xlsx");
  EXPECT_EQ(std::get<std::string>(book->ValueAt(0, {1, 1})), "Zürich");
}

}  // namespace
