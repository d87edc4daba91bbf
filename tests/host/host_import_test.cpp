// gridora-host import as a child process with the real libraries: the
// workbook's displayed texts end up in one linked table cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/cad/elements.h"
#include "platform/cad/text.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"
#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

using gridora::testing::FileText;

// Every text of the descriptor and its components, in order, without the
// byte order mark the writer starts wide texts with.
void CollectTexts(const MSElementDescr& descr, std::vector<std::string>& texts) {
  constexpr char16_t kByteOrderMark = 0xFEFF;
  if (mdlElement_getType(&descr.el) == TEXT_ELM) {
    MSWChar buffer[512] = {};
    if (mdlText_extractStringWide(buffer, 512, &descr.el) == SUCCESS)
      texts.push_back(plat::Utf16ToUtf8(buffer[0] == kByteOrderMark ? buffer + 1 : buffer));
  }
  for (const auto& component : descr.components) CollectTexts(*component, texts);
}

// A text as its runs: a text node's components, or a text of its own.
struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};
void PrintTo(const TextRun& run, std::ostream* os) {
  *os << '"' << run.text << '"' << (run.bold ? " bold" : "") << (run.italic ? " italic" : "");
}

TextRun RunOf(const MSElement& text) {
  constexpr char16_t kByteOrderMark = 0xFEFF;
  std::u16string shown = text.text;
  if (!shown.empty() && shown[0] == kByteOrderMark) shown.erase(0, 1);
  return {plat::Utf16ToUtf8(shown), (text.textParams.exFlags & TEXT_EXFLAG_BOLD) != 0,
          (text.textParams.flags & TEXT_FLAG_ITALIC) != 0};
}

void CollectRuns(const MSElementDescr& descr, std::vector<std::vector<TextRun>>& texts) {
  if (mdlElement_getType(&descr.el) == TEXT_ELM) texts.push_back({RunOf(descr.el)});
  if (mdlElement_getType(&descr.el) == TEXT_NODE_ELM) {
    texts.emplace_back();
    for (const auto& component : descr.components) texts.back().push_back(RunOf(component->el));
    return;
  }
  for (const auto& component : descr.components) CollectRuns(*component, texts);
}

// The left edges of the texts (and text nodes) directly in a cell.
void CollectLeftEdges(const MSElementDescr& descr, std::vector<double>& edges) {
  DPoint3d shape[5];
  if (mdlElement_getType(&descr.el) == TEXT_ELM &&
      mdlText_extractShape(shape, nullptr, &descr.el, FALSE, 0) == SUCCESS)
    edges.push_back(std::min(shape[0].x, shape[3].x));
  if (mdlElement_getType(&descr.el) == TEXT_NODE_ELM &&
      mdlTextNode_extractShape(shape, nullptr, &descr, 0) == SUCCESS) {
    edges.push_back(std::min(shape[0].x, shape[3].x));
    return;
  }
  for (const auto& component : descr.components) CollectLeftEdges(*component, edges);
}

class HostImportTest : public gridora::testing::HostChildTest {
 protected:
  HostImportTest() : HostChildTest("gridora-host-import") {}

  int Host(const std::vector<std::string>& args, std::string& out, std::string& err) {
    const gridora::testing::HostRun run = HostChildTest::Host(args);
    out = run.out;
    err = run.err;
    return run.exitCode;
  }

  // A sheet whose displayed texts differ from its stored values: a number
  // with two decimals and a percentage.
  std::string Book(const char* item = "Steel") {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Costs");
    lxw_format* twoDecimals = book.AddFormat();
    format_set_num_format(twoDecimals, "0.00");
    lxw_format* percent = book.AddFormat();
    format_set_num_format(percent, "0%");
    worksheet_write_string(sheet, 0, 0, "Item", nullptr);
    worksheet_write_string(sheet, 0, 1, "Cost", nullptr);
    worksheet_write_string(sheet, 1, 0, item, nullptr);
    worksheet_write_number(sheet, 1, 1, 12.5, twoDecimals);
    worksheet_write_string(sheet, 2, 0, "Share", nullptr);
    worksheet_write_number(sheet, 2, 1, 0.25, percent);
    book.SaveTo(Path("book.xlsx"));
    return Path("book.xlsx");
  }

  // Calls `read` with the table cell at `position` of a saved drawing, read
  // with this process's own machine.
  void ReadPlacedCell(const std::string& drawing, UInt32 position,
                      const std::function<void(const MSElementDescr&)>& read) {
    plat::MachineOptions options;
    options.cDriveFolder = Path("reader");
    plat::ResetMachine(options);
    if (plat::cad::OpenDesignFile(plat::WindowsPathFromHost(drawing)) != SUCCESS) return;
    MSElementDescr* cell = nullptr;
    if (mdlElmdscr_read(&cell, position, mdlModelRef_getActive(), FALSE, nullptr) == 0) return;
    read(*cell);
    mdlElmdscr_freeAll(&cell);
  }

  // The sorted texts of the table cell at `position` of a saved drawing.
  std::vector<std::string> PlacedTexts(const std::string& drawing, UInt32 position) {
    std::vector<std::string> texts;
    ReadPlacedCell(drawing, position, [&](const MSElementDescr& cell) { CollectTexts(cell, texts); });
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  // Imports the book's sheet "Sheet" range into a new drawing at (0, 0); the
  // position of the placed table cell.
  UInt32 Import(const std::string& book, const std::string& range) {
    std::string out, err;
    EXPECT_EQ(Host({"import", book, "--sheet", "Sheet", "--range", range, "--origin", "0,0", "-o", Path("d.dgn")},
                   out, err),
              0)
        << err;
    const std::string placedLine = "\nplaced table at position ";
    const std::size_t placed = out.find(placedLine);
    if (placed == std::string::npos) {
      ADD_FAILURE() << out;
      return 0;
    }
    return static_cast<UInt32>(std::stoul(out.substr(placed + placedLine.size())));
  }
};

TEST_F(HostImportTest, ImportPlacesOneLinkedCellWithTheDisplayedTexts) {
  const std::string book = Book();
  std::string out, err;
  ASSERT_EQ(Host({"import", book, "--sheet", "Costs", "--range", "A1:B3", "--origin", "5,7", "-o", Path("d.dgn"),
                  "--svg", Path("d.svg")},
                 out, err),
            0)
      << err;
  const std::string placedLine = "\nplaced table at position ";
  const std::size_t placed = out.find(placedLine);
  ASSERT_NE(placed, std::string::npos) << out;
  EXPECT_EQ(out.find(placedLine, placed + 1), std::string::npos) << out;
  EXPECT_NE(out.find(", origin (5, 7): workbook "), std::string::npos) << out;
  EXPECT_NE(out.find("book.xlsx, sheet Costs, range $A$1:$B$3, last saved "), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(Path("d.svg")));
  EXPECT_NE(FileText(Path("d.svg")).find("<svg"), std::string::npos);

  const UInt32 position = static_cast<UInt32>(std::stoul(out.substr(placed + placedLine.size())));
  EXPECT_EQ(PlacedTexts(Path("d.dgn"), position),
            (std::vector<std::string>{"12.50", "25%", "Cost", "Item", "Share", "Steel"}));
}

// Without a range the add-in sends the whole sheet (Finish): the link keeps
// no range, and an update asks the add-in for the whole sheet again, so a
// changed cell reaches the table; right after, the changed-only update skips
// it.
// The import saves the file behind the path the user names: through a link,
// never over a read-only drawing or over something that is no file.
TEST_F(HostImportTest, ImportSavesThroughLinksAndRefusesWhatItMayNotReplace) {
  const std::string book = Book();
  std::string out, err;
  ASSERT_EQ(Host({"import", book, "-o", Path("real.dgn")}, out, err), 0) << err;
  fs::create_symlink("real.dgn", Path("link.dgn"));
  ASSERT_EQ(Host({"import", book, "-o", Path("link.dgn"), "--origin", "50,0"}, out, err), 0) << err;
  EXPECT_TRUE(fs::is_symlink(Path("link.dgn")));
  ASSERT_EQ(Host({"links", Path("real.dgn")}, out, err), 0) << err;
  EXPECT_NE(out.find("position 2"), std::string::npos) << out;  // both tables, in the linked file

  fs::permissions(Path("real.dgn"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto size = fs::file_size(Path("real.dgn"));
  EXPECT_EQ(Host({"import", book, "-o", Path("link.dgn")}, out, err), 1);
  EXPECT_NE(err.find("cannot save the drawing: Cannot save "), std::string::npos) << err;
  EXPECT_NE(err.find(": it is read-only."), std::string::npos) << err;
  EXPECT_EQ(fs::file_size(Path("real.dgn")), size);

  fs::create_directory(Path("picture.svg"));
  EXPECT_EQ(Host({"import", book, "-o", Path("other.dgn"), "--svg", Path("picture.svg")}, out, err), 1);
  EXPECT_EQ(err, "gridora-host: " + Path("picture.svg") + ": cannot write the picture: Access is denied (error 5)\n");
  EXPECT_TRUE(fs::is_directory(Path("picture.svg")));
}

TEST_F(HostImportTest, AWholeSheetImportIsLinkedWithoutRangeAndUpdatesFromTheSheet) {
  std::string out, err;
  ASSERT_EQ(Host({"import", Book(), "--sheet", "Costs", "--origin", "5,7", "-o", Path("d.dgn")}, out, err), 0) << err;
  const std::string link = ", origin (5, 7): workbook " + plat::WindowsPathFromHost(Path("book.xlsx")) +
                           ", sheet Costs, range -, last saved ";
  EXPECT_NE(out.find(link), std::string::npos) << out;
  ASSERT_EQ(Host({"links", Path("d.dgn")}, out, err), 0) << err;
  EXPECT_NE(out.find(link), std::string::npos) << out;

  Book("Brass");
  ASSERT_EQ(Host({"update", Path("d.dgn")}, out, err), 0) << err;
  const std::string updatedLine = "\nupdated table at position ";
  const std::size_t updated = out.find(updatedLine);
  ASSERT_NE(updated, std::string::npos) << out;
  EXPECT_NE(out.find(link, updated), std::string::npos) << out;
  const UInt32 position = static_cast<UInt32>(std::stoul(out.substr(updated + updatedLine.size())));
  EXPECT_EQ(PlacedTexts(Path("d.dgn"), position),
            (std::vector<std::string>{"12.50", "25%", "Brass", "Cost", "Item", "Share"}));

  ASSERT_EQ(Host({"update", Path("d.dgn"), "--changed-only"}, out, err), 0) << err;
  EXPECT_NE(out.find("skipped: This Gridora object is up to date. Bypass file "), std::string::npos) << out;
  EXPECT_EQ(out.find("updated table"), std::string::npos) << out;
}

// The position `links` gives the drawing's one table.
UInt32 OnlyTablePosition(const std::string& links) {
  const std::string line = "table at position ";
  const std::size_t at = links.find(line);
  EXPECT_NE(at, std::string::npos) << links;
  EXPECT_EQ(links.find(line, at + 1), std::string::npos) << links;
  return at == std::string::npos ? 0 : static_cast<UInt32>(std::stoul(links.substr(at + line.size())));
}

// An edit session: the table's workbook opens in Excel, the user changes a
// cell and imports the range again. Closing the changed book asks, Yes saves
// it, so the workbook, the drawing and the link's save time agree: the
// changed-only update then skips and a full update keeps the new value.
TEST_F(HostImportTest, AnEditSessionsChangeIsSavedInTheWorkbookAndShownInTheDrawing) {
  // The example's filled cells give the point that locates the table.
  fs::copy_file(GRIDORA_SOURCE_DIR "/examples/example.xlsx", Path("book.xlsx"));
  std::string out, err;
  ASSERT_EQ(Host({"import", Path("book.xlsx"), "--sheet", "Costs", "--range", "A1:D8", "--origin", "5,7", "-o",
                  Path("d.dgn")},
                 out, err),
            0)
      << err;
  std::ofstream(Path("edit.txt")) << "open d.dgn\n"
                                     "keyin GRIDORA EDIT\n"
                                     "point 6 6\n"
                                     "point 50 0\n"
                                     "excel set A2 Edited\n"
                                     "answer yes\n"
                                     "excel press Range Import\n"
                                     "save d.dgn\n";
  ASSERT_EQ(Host({"run", Path("edit.txt")}, out, err), 0) << err;
  EXPECT_NE(out.find("[box] Microsoft Excel: Do you want to save the changes you made to 'book.xlsx'? -> yes"),
            std::string::npos)
      << out;
  const auto showsTheEdit = [&] {
    EXPECT_EQ(Host({"links", Path("d.dgn")}, out, err), 0) << err;
    const std::vector<std::string> texts = PlacedTexts(Path("d.dgn"), OnlyTablePosition(out));
    return std::find(texts.begin(), texts.end(), "Edited") != texts.end();
  };
  EXPECT_TRUE(showsTheEdit());

  ASSERT_EQ(Host({"update", Path("d.dgn"), "--changed-only"}, out, err), 0) << err;
  EXPECT_NE(out.find("skipped: This Gridora object is up to date."), std::string::npos) << out;
  // The workbook holds the edit: a full update reads it back.
  ASSERT_EQ(Host({"update", Path("d.dgn")}, out, err), 0) << err;
  EXPECT_NE(out.find("updated table"), std::string::npos) << out;
  EXPECT_TRUE(showsTheEdit());
}

// A picture placed with the table shows in the SVG picture itself, not only
// its frame.
TEST_F(HostImportTest, TheSvgPictureShowsAnImportedPicture) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Costs");
  worksheet_write_string(sheet, 0, 0, "Item", nullptr);
  worksheet_write_string(sheet, 3, 2, "End", nullptr);
  book.AddPicture(1, "Picture 1", gridora::testing::SolidPng(8, 4, 0x2E75B6), "png", 10, 5, 40, 20);
  book.SaveTo(Path("pictured.xlsx"));
  std::string out, err;
  ASSERT_EQ(Host({"import", Path("pictured.xlsx"), "--sheet", "Costs", "--range", "A1:C4", "-o", Path("d.dgn"),
                  "--svg", Path("d.svg")},
                 out, err),
            0)
      << err;
  EXPECT_NE(FileText(Path("d.svg")).find("href=\"data:image/png;base64,"), std::string::npos);
}

// A rule counting error cells: B1's rule finds the #N/A in A4 and fills B1
// red; B2's rule looks at A1:A3 only and leaves B2 as it is.
TEST_F(HostImportTest, ARuleCountingErrorCellsFillsItsCell) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Checks");
  lxw_format* red = book.AddFormat();
  format_set_bg_color(red, 0xFF0000);
  for (int row = 0; row < 4; ++row) worksheet_write_number(sheet, row, 0, row + 1.0, nullptr);
  worksheet_write_string(sheet, 0, 1, "any #N/A", nullptr);
  worksheet_write_string(sheet, 1, 1, "none", nullptr);
  const auto rule = [&](int row, const char* formula) {
    lxw_conditional_format format{};
    format.type = LXW_CONDITIONAL_TYPE_FORMULA;
    format.value_string = const_cast<char*>(formula);
    format.format = red;
    worksheet_conditional_format_cell(sheet, row, 1, &format);
  };
  rule(0, "=COUNTIF($A$1:$A$4,#N/A)>0");
  rule(1, "=COUNTIF($A$1:$A$3,#N/A)>0");
  book.EditPart(gridora::testing::XlsxFixture::SheetPart(1), [](pugi::xml_document& doc) {
    pugi::xml_node a4 = doc.document_element().child("sheetData").find_node([](pugi::xml_node node) {
      return std::string(node.name()) == "c" && std::string(node.attribute("r").value()) == "A4";
    });
    a4.remove_children();
    a4.append_attribute("t") = "e";
    a4.append_child("v").text() = "#N/A";
  });
  book.SaveTo(Path("checks.xlsx"));
  std::string out, err;
  ASSERT_EQ(Host({"import", Path("checks.xlsx"), "--sheet", "Checks", "--range", "A1:B4", "-o", Path("d.dgn"),
                  "--svg", Path("d.svg")},
                 out, err),
            0)
      << err;
  const std::string svg = FileText(Path("d.svg"));
  const std::string redFill = "fill=\"#ff0000\"";
  const std::size_t first = svg.find(redFill);
  ASSERT_NE(first, std::string::npos) << svg;
  EXPECT_EQ(svg.find(redFill, first + 1), std::string::npos) << svg;
}

// Texts are measured by their fonts' advances, so a cell that Excel shows
// whole in its column keeps its character runs as runs (one text node) instead
// of one plain text.
TEST_F(HostImportTest, CharacterRunsStayWhereTheColumnHoldsThem) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet");
  lxw_format* bold = book.AddFormat();
  format_set_bold(bold);
  lxw_format* italic = book.AddFormat();
  format_set_italic(italic);
  worksheet_set_column(sheet, 1, 1, 18, nullptr);
  const auto rich = [&](int row, int column, std::vector<std::pair<lxw_format*, const char*>> parts) {
    std::vector<lxw_rich_string_tuple> tuples;
    for (auto& [format, text] : parts) tuples.push_back({format, const_cast<char*>(text)});
    std::vector<lxw_rich_string_tuple*> fragments;
    for (auto& tuple : tuples) fragments.push_back(&tuple);
    fragments.push_back(nullptr);
    worksheet_write_rich_string(sheet, row, column, fragments.data(), nullptr);
  };
  rich(0, 0, {{nullptr, "a"}, {bold, "bc"}, {nullptr, "defg"}});  // a default column
  rich(0, 1, {{bold, "Example"}, {italic, " richtext"}});
  rich(1, 1, {{bold, "Pommes"}, {italic, " rouges"}});
  book.SaveTo(Path("runs.xlsx"));
  std::vector<std::vector<TextRun>> texts;
  ReadPlacedCell(Path("d.dgn"), Import(Path("runs.xlsx"), "A1:B2"),
                 [&](const MSElementDescr& cell) { CollectRuns(cell, texts); });
  const std::vector<TextRun> expected[] = {
      {{"a"}, {"bc", true}, {"defg"}},
      {{"Example", true}, {" richtext", false, true}},
      {{"Pommes", true}, {" rouges", false, true}},
  };
  for (const auto& runs : expected)
    EXPECT_NE(std::find(texts.begin(), texts.end(), runs), texts.end())
        << ::testing::PrintToString(runs) << " among " << ::testing::PrintToString(texts);
}

// A wrapped header that Excel shows on one line stays one line, and a longer
// wrapped text breaks only at its blanks: every word fits the column whole.
TEST_F(HostImportTest, WrappedTextsBreakOnlyWhereTheColumnNeedsIt) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet");
  lxw_format* wrap = book.AddFormat();
  format_set_text_wrap(wrap);
  const std::string sentence = "Reinforced concrete walls and slabs";
  worksheet_write_string(sheet, 0, 0, "Unit cost", wrap);
  worksheet_write_string(sheet, 1, 0, sentence.c_str(), wrap);
  book.SaveTo(Path("wrapped.xlsx"));
  std::vector<std::vector<TextRun>> texts;
  ReadPlacedCell(Path("d.dgn"), Import(Path("wrapped.xlsx"), "A1:A2"),
                 [&](const MSElementDescr& cell) { CollectRuns(cell, texts); });
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::vector<TextRun>{{"Unit cost"}}), texts.end());
  const auto lines = std::find_if(texts.begin(), texts.end(), [](const std::vector<TextRun>& runs) {
    return runs.size() > 1 && runs[0].text.rfind("Reinforced", 0) == 0;
  });
  ASSERT_NE(lines, texts.end()) << ::testing::PrintToString(texts);
  std::string joined;
  for (const TextRun& line : *lines) joined += (joined.empty() ? "" : " ") + line.text;
  EXPECT_EQ(joined, sentence) << ::testing::PrintToString(*lines);
}

// A right-aligned date that Excel shows in its column is drawn inside it: its
// text starts right of the column's left edge (the table's origin).
TEST_F(HostImportTest, ARightAlignedDateStaysInItsColumn) {
  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet");
  lxw_format* date = book.AddFormat();
  format_set_num_format(date, "mmmm d yyyy");
  format_set_align(date, LXW_ALIGN_RIGHT);
  worksheet_set_column(sheet, 0, 0, 14, nullptr);
  worksheet_write_number(sheet, 0, 0, 41287, date);  // 13 January 2013
  book.SaveTo(Path("date.xlsx"));
  std::vector<std::string> texts;
  std::vector<double> edges;
  ReadPlacedCell(Path("d.dgn"), Import(Path("date.xlsx"), "A1"), [&](const MSElementDescr& cell) {
    CollectTexts(cell, texts);
    CollectLeftEdges(cell, edges);
  });
  ASSERT_EQ(texts, std::vector<std::string>{"January 13 2013"});
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_GT(edges[0], 0);
}

// The README's main job: the example workbook's picture is kept in docs/
// (GRIDORA_UPDATE_GOLDEN=1 rewrites it when the drawing changes on purpose).
TEST_F(HostImportTest, ExampleImportDrawsTheKeptPicture) {
  const std::string golden = GRIDORA_SOURCE_DIR "/docs/example-import.svg";
  std::string out, err;
  ASSERT_EQ(Host({"import", GRIDORA_SOURCE_DIR "/examples/example.xlsx", "--sheet", "Costs", "--range", "A1:D8", "-o",
                  Path("example.dgn"), "--svg", Path("example.svg")},
                 out, err),
            0)
      << err;
  const std::string svg = FileText(Path("example.svg"));
  if (std::getenv("GRIDORA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << svg;
    GTEST_SKIP() << "rewrote " << golden;
  }
  EXPECT_EQ(svg, FileText(golden)) << "the example's drawing changed; run with GRIDORA_UPDATE_GOLDEN=1 to rewrite "
                                   << golden;
}

// Another viewer draws the picture alike: librsvg turns the example's
// picture into a PDF whose text keeps the blank between two runs of a cell
// ("Concrete " and a bold "C30/37"). tools/setup.sh installs rsvg-convert
// and pdftotext.
TEST_F(HostImportTest, AnotherViewerKeepsTheBlankBetweenRuns) {
  using gridora::testing::ShellQuoted;
  std::string out, err;
  ASSERT_EQ(Host({"import", GRIDORA_SOURCE_DIR "/examples/example.xlsx", "--sheet", "Costs", "--range", "A1:D8", "-o",
                  Path("example.dgn"), "--svg", Path("example.svg")},
                 out, err),
            0)
      << err;
  const std::string convert =
      "rsvg-convert -f pdf -o " + ShellQuoted(Path("example.pdf")) + " " + ShellQuoted(Path("example.svg"));
  ASSERT_EQ(std::system(convert.c_str()), 0) << "rsvg-convert (Debian's librsvg2-bin) is needed: tools/setup.sh";
  const std::string text = "pdftotext " + ShellQuoted(Path("example.pdf")) + " " + ShellQuoted(Path("example.txt"));
  ASSERT_EQ(std::system(text.c_str()), 0) << "pdftotext (Debian's poppler-utils) is needed: tools/setup.sh";
  const std::string shown = FileText(Path("example.txt"));
  for (const char* cell : {"Concrete C30/37", "Steel (S355)", "Anchors M16"})
    EXPECT_NE(shown.find(cell), std::string::npos) << cell << " in\n" << shown;
}

// The CAD-font option (Object & Font page, 203) makes a create open the font
// map dialog: import, which runs no script, answers it as Enter would (its
// default button, OK), says so, and the table is placed.
TEST_F(HostImportTest, ImportAnswersTheFontMapDialogAnOptionOpens) {
  const std::string book = Book();
  std::ofstream(Path("options.txt")) << "new options.dgn\n"
                                        "keyin GRIDORA CREATE\n"
                                        "excel open book.xlsx\n"
                                        "dialog Options\n"
                                        "  page 3\n"
                                        "  click 203\n"
                                        "  click 1\n"
                                        "end\n"
                                        "excel press Options\n"
                                        "reset\n";
  std::string out, err;
  ASSERT_EQ(Host({"run", Path("options.txt")}, out, err), 0) << out << err;
  ASSERT_EQ(Host({"import", book, "--range", "A1:B3", "-o", Path("d.dgn")}, out, err), 0) << out << err;
  EXPECT_NE(out.find("[dialog] Font Map -> OK\n"), std::string::npos) << out;
  EXPECT_NE(out.find("placed table at position "), std::string::npos) << out;
}

// The document-management component and its question about a datasource
// come only to a machine with a store; off a terminal each completion bar is
// two lines, not one for each percent.
TEST_F(HostImportTest, APlainImportAsksNothingAndLogsTwoLinesABar) {
  const std::string book = Book();
  const std::string question = "No valid datasource.";
  std::string out, err;
  ASSERT_EQ(Host({"import", book, "-o", Path("d.dgn")}, out, err), 0) << out << err;
  EXPECT_EQ(out.find(question), std::string::npos) << out;
  EXPECT_EQ(out.find("[box]"), std::string::npos) << out;
  std::map<std::string, int> barLines;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.ends_with("%")) ++barLines[line.substr(0, line.rfind(' '))];
  EXPECT_FALSE(barLines.empty()) << out;
  for (const auto& [text, count] : barLines) EXPECT_LE(count, 2) << text << "\n" << out;

  ASSERT_EQ(Host({"store", "init", "Projects"}, out, err), 0) << err;
  ASSERT_EQ(Host({"import", book, "-o", Path("d.dgn")}, out, err), 0) << out << err;
  EXPECT_NE(out.find(question), std::string::npos) << out;
}

}  // namespace
