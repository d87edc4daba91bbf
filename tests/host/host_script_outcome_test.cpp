// A script's outcome is what the system showed: a failure it reported makes
// the run fail naming it at its line (unless the script expected it), every
// text of the CAD host's fields reaches the output, and a script that ends
// while a command still waits for its input has not done its work.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/host_child.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

using gridora::testing::HostRun;

class HostScriptOutcomeTest : public gridora::testing::HostChildTest {
 protected:
  HostScriptOutcomeTest() : HostChildTest("gridora-host-outcome") {}

  void Book(const std::string& name) {
    gridora::testing::XlsxFixture book;
    worksheet_write_string(book.AddSheet("Costs"), 0, 0, "Total", nullptr);
    book.SaveTo(Path(name));
  }

  HostRun Script(const std::string& text) {
    std::ofstream(Path("s.txt"), std::ios::binary) << text;
    return Host({"run", Path("s.txt")});
  }
};

TEST_F(HostScriptOutcomeTest, AnUpdateThatCannotFindItsWorkbookFailsTheScriptUnlessExpected) {
  Book("book.xlsx");
  ASSERT_EQ(Host({"import", Path("book.xlsx"), "-o", Path("d.dgn")}).exitCode, 0);
  fs::rename(Path("book.xlsx"), Path("moved.xlsx"));
  struct Case {
    const char* script;
    int exitCode;
    const char* error;  // the start of what is said on stderr, after "gridora-host: s.txt:"
  };
  const Case cases[] = {
      {"open d.dgn\nkeyin GRIDORA UPDATE ALL\n", 1, "2: Unable to update. Cannot find "},
      {"open d.dgn\nkeyin GRIDORA UPDATE ALL\nexpect Cannot find\n", 0, ""},
      // The failure is named even when a later line fails the script.
      {"open d.dgn\nkeyin GRIDORA UPDATE ALL\nopen missing.dgn\n", 1, "2: Unable to update. Cannot find "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const HostRun run = Script(c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.out.find("[message] Unable to update. Cannot find "), std::string::npos) << run.out;
    if (*c.error) EXPECT_EQ(run.err.rfind("gridora-host: " + Path("s.txt") + ":" + c.error, 0), 0u) << run.err;
    else EXPECT_EQ(run.err, "");
  }
}

TEST_F(HostScriptOutcomeTest, ACreateLeftWaitingForItsPointFailsTheScript) {
  Book("book.xlsx");
  const HostRun run = Script("new d.dgn\nkeyin GRIDORA CREATE\nexcel open book.xlsx\nexcel press Finish\nsave d.dgn\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "gridora-host: " + Path("s.txt") +
                         ": the script ended while a command still waited for input (Enter table origin)\n");
  EXPECT_NE(run.out.find("[prompt] Enter table origin\n"), std::string::npos) << run.out;
  // Given its point, or ended with a reset, the create is done.
  EXPECT_EQ(Script("new d.dgn\nkeyin GRIDORA CREATE\nexcel open book.xlsx\nexcel press Finish\npoint 0 0\n").exitCode, 0);
  EXPECT_EQ(Script("new d.dgn\nkeyin GRIDORA CREATE\nreset\n").exitCode, 0);
}

}  // namespace
