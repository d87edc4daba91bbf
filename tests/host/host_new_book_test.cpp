// A table made from a new workbook, through gridora-host run with the real
// libraries: Excel's Save As saves the book where the user chose (asked for
// by Finish, or by the user's own save), the table is linked to the saved
// file and later updates from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/drives.h"
#include "tests/host/host_child.h"
#include "tests/host/placed_tables.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

class HostNewBookTest : public gridora::testing::HostChildTest {
 protected:
  HostNewBookTest() : HostChildTest("gridora-host-new-book") {}

  gridora::testing::HostRun Script(const std::string& name, const std::string& script) {
    std::ofstream(Path(name), std::ios::binary) << script;
    return Host({"run", Path(name)});
  }
};

// Finish on a book never saved asks to save it; Yes opens Save As, and the
// table placed is linked to the file saved there. A later change of that
// file reaches the table by an update.
TEST_F(HostNewBookTest, FinishSavesTheNewBookAndTheTableFollowsTheSavedFile) {
  fs::create_directories(Path("books"));
  gridora::testing::HostRun run = Script("create.txt", R"(new plan.dgn
keyin GRIDORA CREATE
excel set A1 Item
excel set B1 5
answer yes
file books/costs
excel press Finish
expect Do you want to save the changes you made to 'Book1'?
point 0 0
save plan.dgn
)");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_TRUE(fs::is_regular_file(Path("books/costs.xlsx")));  // the default extension added

  const std::string saved = plat::WindowsPathFromHost(Path("books/costs.xlsx"));
  EXPECT_EQ(gridora::testing::PlacedTableTexts(Path("reader"), Path("plan.dgn")),
            (std::vector<std::vector<std::string>>{{"Item", "5"}}));
  run = Host({"links", Path("plan.dgn")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("workbook " + saved + ", sheet Sheet1, range -, last saved "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("1899"), std::string::npos) << run.out;

  gridora::testing::XlsxFixture book;
  lxw_worksheet* sheet = book.AddSheet("Sheet1");
  worksheet_write_string(sheet, 0, 0, "Item", nullptr);
  worksheet_write_number(sheet, 0, 1, 7, nullptr);
  book.SaveTo(Path("books/costs.xlsx"));
  run = Host({"update", Path("plan.dgn")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("updated table at position "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("workbook " + saved), std::string::npos) << run.out;
  EXPECT_EQ(gridora::testing::PlacedTableTexts(Path("reader"), Path("plan.dgn")),
            (std::vector<std::vector<std::string>>{{"Item", "7"}}));
}

// The user's own save of a book never saved goes through Save As too; an
// existing file is replaced only after a Yes, and Cancel saves nothing.
TEST_F(HostNewBookTest, SavingANewBookAsksWhereAndBeforeReplacingAFile) {
  fs::create_directories(Path("books"));
  std::ofstream(Path("books/taken.xlsx")) << "not a book";
  const gridora::testing::HostRun run = Script("save.txt", R"(new plan.dgn
keyin GRIDORA CREATE
excel set A1 Item
file cancel
excel save
file books/taken.xlsx
answer no
file books/mine.xlsx
excel save
expect taken.xlsx already exists.
reset
)");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(gridora::testing::FileText(Path("books/taken.xlsx")), "not a book");
  EXPECT_TRUE(fs::is_regular_file(Path("books/mine.xlsx")));
}

}  // namespace
