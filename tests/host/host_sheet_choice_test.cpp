// gridora-host import of files that are not what they seem and of sheets the
// import cannot take: each gives a clear answer before anything is placed,
// and an empty sheet taken while others hold cells is pointed out.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

using gridora::testing::XlsxFixture;

// Writes the bytes in binary mode over whatever is at the path; each case of the first test
// rewrites the same book.xlsx this way before its run.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// A password-protected workbook: a compound file whose directory names the
// encrypted package's stream.
std::vector<std::uint8_t> Encrypted() {
  std::vector<std::uint8_t> bytes = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // The signature is padded with zeros to 512 bytes, so the stream name that follows starts at
  // offset 512.
  bytes.resize(512);
  // Each character of the name is followed by a zero byte, so the name is stored as UTF-16LE code
  // units.
  for (char c : std::string("EncryptedPackage")) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
  // Zero padding up to 1024 bytes keeps the file at a fixed size after the 32 bytes of the name.
  bytes.resize(1024);
  return bytes;
}

std::vector<std::uint8_t> OpenDocument() {
  // A zip whose mimetype part gives the OpenDocument spreadsheet type and whose content.xml is a
  // bare root element; the import must refuse it for what it holds although it is named .xlsx.
  return gridora::testing::WriteZipParts({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                          {"content.xml", "<office:document-content/>"}});
}

// "Data" with a cell; "Secret" hidden; the chart sheet "Chart1" active when
// asked.
std::vector<std::uint8_t> Sheets(bool chartActive) {
  XlsxFixture book;
  lxw_worksheet* data = book.AddSheet("Data");
  worksheet_write_number(data, 0, 0, 1, nullptr);
  book.AddSheet("Secret");
  lxw_chartsheet* chartSheet = book.AddChartsheet("Chart1");
  lxw_chart* chart = workbook_add_chart(book.Book(), LXW_CHART_COLUMN);
  // The chart's one series refers to Data!A1, the only cell written in the book.
  chart_add_series(chart, nullptr, "=Data!$A$1:$A$1");
  chartsheet_set_chart(chartSheet, chart);
  // Only when asked does the chart sheet become the active sheet, the one an import without
  // --sheet takes.
  if (chartActive) chartsheet_activate(chartSheet);
  // The sheet is marked hidden by its name once all sheets exist.
  book.SetSheetState("Secret", "hidden");
  return book.Build();
}

struct Case {
  const char* name;
  std::function<std::vector<std::uint8_t>()> book;
  // Words appended after "-o d.dgn"; empty means the import chooses the sheet itself.
  std::vector<std::string> sheetArgs;
  const char* message;  // part of the error
};

class HostSheetChoiceTest : public gridora::testing::HostChildTest {
 protected:
  HostSheetChoiceTest() : HostChildTest("gridora-host-sheets") {}
};

TEST_F(HostSheetChoiceTest, WhatCannotBeImportedIsSaidBeforeAnythingStarts) {
  // The hidden case asks for "secret" while the sheet is "Secret", and the message quotes
  // "Secret": a --sheet name matches regardless of case and the error gives the book's own
  // spelling.
  const Case cases[] = {
      {"encrypted", Encrypted, {}, "is an encrypted (password-protected) workbook"},
      {"OpenDocument", OpenDocument, {}, "is an OpenDocument spreadsheet"},
      {"hidden sheet", [] { return Sheets(false); }, {"--sheet", "secret"}, "sheet 'Secret' is hidden"},
      {"chart sheet named", [] { return Sheets(false); }, {"--sheet", "Chart1"},
       "sheet 'Chart1' is a chart sheet, not a worksheet; name one with --sheet; its worksheets: 'Data'"},
      {"chart sheet active", [] { return Sheets(true); }, {},
       "the active sheet 'Chart1' is a chart sheet, not a worksheet; name one with --sheet; its worksheets: 'Data'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("book.xlsx"), c.book());
    std::vector<std::string> args = {"import", Path("book.xlsx"), "-o", Path("d.dgn")};
    args.insert(args.end(), c.sheetArgs.begin(), c.sheetArgs.end());
    const gridora::testing::HostRun run = Host(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // No "placed" on stdout shows the refusal came before any table was placed.
    EXPECT_EQ(run.out.find("placed"), std::string::npos) << run.out;
  }
}

TEST_F(HostSheetChoiceTest, AnEmptySheetTakenWhileOthersHoldCellsIsPointedOut) {
  XlsxFixture book;
  // Notes is empty and active, so an import without --sheet takes it while Costs is the only sheet
  // holding a cell.
  worksheet_activate(book.AddSheet("Notes"));
  worksheet_write_string(book.AddSheet("Costs"), 0, 0, "Item", nullptr);
  book.SaveTo(Path("book.xlsx"));
  const gridora::testing::HostRun empty = Host({"import", Path("book.xlsx"), "-o", Path("d.dgn")});
  EXPECT_NE(empty.err.find("warning: sheet 'Notes' is empty; these sheets hold cells: 'Costs' (choose one with "
                           "--sheet)"),
            std::string::npos)
      << empty.err;
  // Naming the sheet that holds cells succeeds with no warning, and the summary names the sheet
  // taken.
  const gridora::testing::HostRun full = Host({"import", Path("book.xlsx"), "--sheet", "Costs", "-o", Path("d.dgn")});
  EXPECT_EQ(full.exitCode, 0) << full.err;
  EXPECT_EQ(full.err.find("warning"), std::string::npos) << full.err;
  EXPECT_NE(full.out.find(", sheet Costs, "), std::string::npos) << full.out;
}

}  // namespace
