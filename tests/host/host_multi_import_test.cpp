// The multi-table import played by gridora-host run as a child process with
// the real libraries: the user lists three ranges of two workbooks, data
// points place the tables, the drawing is saved and `links` lists them; when
// the workbooks' folder moves, the link manager re-points the links and an
// update of all tables reads them from the new folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/design_file.h"
#include "platform/cad/element_descr.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"
#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> OutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class HostMultiImportTest : public gridora::testing::HostChildTest {
 protected:
  HostMultiImportTest() : HostChildTest("gridora-host-multi") {}
  void SetUp() override {
    HostChildTest::SetUp();
    fs::create_directories(Path("books"));
    SaveBook("North");
    SaveBook("South");
  }
  // The book's Windows path as the user types it.
  std::string BookPath(const std::string& folder, const std::string& name) const {
    return plat::WindowsPathFromHost(Path(folder + "/" + name + ".xlsx"));
  }

  // <folder>/<name>.xlsx: "Costs" with "<name> cost<mark>" and 1 in A1:B1
  // and "<name> total" in A2, "Plan" with "<name> plan<mark>" in A1.
  void SaveBook(const std::string& name, const std::string& folder = "books", const std::string& mark = "") {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* costs = book.AddSheet("Costs");
    worksheet_write_string(costs, 0, 0, (name + " cost" + mark).c_str(), nullptr);
    worksheet_write_number(costs, 0, 1, 1, nullptr);
    worksheet_write_string(costs, 1, 0, (name + " total").c_str(), nullptr);
    worksheet_write_string(book.AddSheet("Plan"), 0, 0, (name + " plan" + mark).c_str(), nullptr);
    book.SaveTo(Path(folder + "/" + name + ".xlsx"));
  }

  int Host(const std::vector<std::string>& args, std::string& out, std::string& err) {
    const gridora::testing::HostRun run = HostChildTest::Host(args);
    out = run.out;
    err = run.err;
    return run.exitCode;
  }
  int RunScript(const std::string& script, std::string& out, std::string& err) {
    std::ofstream(Path("script.txt")) << script;
    return Host({"run", Path("script.txt")}, out, err);
  }

  // The list dialog's lines that add one item.
  std::string AddItemLines(const std::string& book, const char* sheet, const char* range) const {
    return "  type 2008 \"" + BookPath("books", book) + "\"\n  type 2011 " + sheet + "\n  type 2012 \"" + range +
           "\"\n  click 257\n";
  }
  // The "links" lines without their element IDs and positions.
  std::vector<std::string> Links(const std::string& drawing) {
    std::string out, err;
    EXPECT_EQ(Host({"links", Path(drawing)}, out, err), 0) << err;
    std::vector<std::string> links;
    for (const std::string& line : OutputLines(out)) {
      const std::size_t origin = line.find(", origin");
      const std::size_t saved = line.find(", last saved");
      links.push_back(origin == std::string::npos ? line : line.substr(origin + 2, saved - origin - 2));
    }
    return links;
  }

  // Lists North's Costs A1:B1, South's Plan (whole sheet) and North's Plan
  // A1, imports them and places the tables at x = 0, 30 and 60.
  std::string ImportScript() const {
    return "new out/plan.dgn\n"
           "dialog \"#2001\"\n" +
           AddItemLines("North", "Costs", "A1:B1") + AddItemLines("South", "Plan", "") +
           AddItemLines("North", "Plan", "A1") +
           "  see-count 2017 3\n"
           "  click 1\n"
           "end\n"
           "keyin GRIDORA IMPORT MULTIPLE\n"
           "point 0 0\n"
           "point 30 0\n"
           "point 60 0\n"
           "save out/plan.dgn\n";
  }
  // What `links` says of the three tables of ImportScript, their books in `folder`.
  std::vector<std::string> PlacedLinks(const std::string& folder) const {
    const std::string north = BookPath(folder, "North");
    return {"origin (0, 0): workbook " + north + ", sheet Costs, range $A$1:$B$1",
            "origin (30, 0): workbook " + north + ", sheet Plan, range $A$1",
            "origin (60, 0): workbook " + BookPath(folder, "South") + ", sheet Plan, range -"};
  }
  // Every text of the saved drawing's cells, sorted, read on a machine of
  // this process.
  std::vector<std::string> DrawingTexts(const std::string& drawing) {
    plat::MachineOptions options;
    options.cDriveFolder = Path("reader");
    plat::ResetMachine(options);
    std::vector<std::string> texts;
    if (plat::cad::OpenDesignFile(plat::WindowsPathFromHost(Path(drawing))) != SUCCESS) return texts;
    for (UInt32 position : plat::cad::ElementPositions(CELL_HEADER_ELM)) {
      MSElementDescr* cell = nullptr;
      if (mdlElmdscr_read(&cell, position, mdlModelRef_getActive(), FALSE, nullptr) == 0) continue;
      CollectTexts(*cell, texts);
      mdlElmdscr_freeAll(&cell);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  static void CollectTexts(const MSElementDescr& descr, std::vector<std::string>& texts) {
    std::u16string_view text = descr.el.text;
    if (text.starts_with(u'\uFEFF')) text.remove_prefix(1);
    if (!text.empty()) texts.push_back(plat::Utf16ToUtf8(std::u16string(text)));
    for (const auto& child : descr.components) CollectTexts(*child, texts);
  }
};

TEST_F(HostMultiImportTest, ThreeRangesOfTwoWorkbooksArePlacedAndListed) {
  std::string out, err;
  ASSERT_EQ(RunScript(ImportScript(), out, err), 0) << err << out;
  // The list keeps workbook order: North's two items, then South's.
  EXPECT_EQ(Links("out/plan.dgn"), PlacedLinks("books"));
}

// The workbooks' folder moves; the link manager replaces the folder in every
// link of the drawing, and updating all tables reads each from the new one.
TEST_F(HostMultiImportTest, TheLinkManagerFollowsTheMovedFolderAndUpdateAllReadsFromIt) {
  std::string out, err;
  ASSERT_EQ(RunScript(ImportScript(), out, err), 0) << err << out;
  fs::rename(Path("books"), Path("moved"));
  for (const char* name : {"North", "South"}) SaveBook(name, "moved", " moved");
  const std::string script = "open out/plan.dgn\n"
                             "select all\n"
                             "dialog IDD_8F26A914_52E8_46D4_8BFE_FA09549BC9F0\n"
                             "  see-count 211 3\n"
                             "  type 233 \"" + plat::WindowsPathFromHost(Path("books")) + "\"\n"
                             "  type 234 \"" + plat::WindowsPathFromHost(Path("moved")) + "\"\n"
                             "  click 237\n"
                             "  expect Succeed to replace\n"
                             "  click 1\n"
                             "end\n"
                             "keyin GRIDORA LINKS\n"
                             "keyin GRIDORA UPDATE ALL\n"
                             "expect Done!\n"
                             "save out/plan.dgn\n";
  ASSERT_EQ(RunScript(script, out, err), 0) << err << out;
  EXPECT_EQ(out.find("Cannot find"), std::string::npos) << out;
  // The update writes each new table after the others, so file order changed.
  std::vector<std::string> links = Links("out/plan.dgn");
  std::sort(links.begin(), links.end());
  EXPECT_EQ(links, PlacedLinks("moved"));
  EXPECT_EQ(DrawingTexts("out/plan.dgn"),
            (std::vector<std::string>{"1", "North cost moved", "North plan moved", "South plan moved"}));
}

}  // namespace
