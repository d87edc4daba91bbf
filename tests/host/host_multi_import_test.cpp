// The multi-table import played by gridora-host run as a child process with
// the real libraries: the user lists three ranges of two workbooks, data
// points place the tables, the drawing is saved and `links` lists them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/drives.h"
#include "tests/support/host_child.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class HostMultiImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = gridora::testing::MakeTemporaryFolder("gridora-host-multi");
    fs::create_directories(folder_ / "books");
    SaveBook("North");
    SaveBook("South");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // The book's Windows path as the user types it.
  std::string BookPath(const std::string& folder, const std::string& name) const {
    return plat::WindowsPathFromHost(Path(folder + "/" + name + ".xlsx"));
  }

  // books/<name>.xlsx: "Costs" with "<name> cost" and 1 in A1:B1 and "<name>
  // total" in A2, "Plan" with "<name> plan" in A1.
  void SaveBook(const std::string& name, const std::string& folder = "books") {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* costs = book.AddSheet("Costs");
    worksheet_write_string(costs, 0, 0, (name + " cost").c_str(), nullptr);
    worksheet_write_number(costs, 0, 1, 1, nullptr);
    worksheet_write_string(costs, 1, 0, (name + " total").c_str(), nullptr);
    worksheet_write_string(book.AddSheet("Plan"), 0, 0, (name + " plan").c_str(), nullptr);
    book.SaveTo(Path(folder + "/" + name + ".xlsx"));
  }

  int Host(const std::vector<std::string>& args, std::string& out, std::string& err) {
    return gridora::testing::RunHostChild(folder_, args, out, err);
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
    for (const std::string& line : Lines(out)) {
      const std::size_t origin = line.find(", origin");
      const std::size_t saved = line.find(", last saved");
      links.push_back(origin == std::string::npos ? line : line.substr(origin + 2, saved - origin - 2));
    }
    return links;
  }

 private:
  fs::path folder_;
};

TEST_F(HostMultiImportTest, ThreeRangesOfTwoWorkbooksArePlacedAndListed) {
  const std::string script = "new out/plan.dgn\n"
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
  std::string out, err;
  ASSERT_EQ(RunScript(script, out, err), 0) << err << out;
  const std::string north = BookPath("books", "North");
  const std::string south = BookPath("books", "South");
  // The list keeps workbook order: North's two items, then South's.
  EXPECT_EQ(Links("out/plan.dgn"),
            (std::vector<std::string>{"origin (0, 0): workbook " + north + ", sheet Costs, range $A$1:$B$1",
                                      "origin (30, 0): workbook " + north + ", sheet Plan, range $A$1",
                                      "origin (60, 0): workbook " + south + ", sheet Plan, range -"}));
}

}  // namespace
