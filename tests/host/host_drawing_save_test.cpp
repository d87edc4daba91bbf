// What an import leaves: the drawing and its picture both or neither (a
// picture that cannot be written saves no table; an interrupt leaves no
// temporary file), and one drawing imported into from several machine
// folders at once keeps every table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/host_child.h"
#include "tests/host/placed_tables.h"
#include "tests/support/xlsx_fixture.h"

namespace {

namespace fs = std::filesystem;

using gridora::testing::HostRun;
using gridora::testing::ShellQuoted;

class HostDrawingSaveTest : public gridora::testing::HostChildTest {
 protected:
  HostDrawingSaveTest() : HostChildTest("gridora-host-drawing-save") {}

  // A sheet of rows x 10 numbers.
  std::string Book(int rows) {
    gridora::testing::XlsxFixture book;
    lxw_worksheet* sheet = book.AddSheet("Costs");
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < 10; ++column)
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), row + column,
                               nullptr);
    book.SaveTo(Path("book.xlsx"));
    return Path("book.xlsx");
  }

  // The names in the test's folder other than the machine and what it holds.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Path("")))
      if (entry.path().filename() != "machine") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::size_t TableCount(const std::string& drawing) {
    return gridora::testing::PlacedTableTexts(Path("reader"), drawing).size();
  }

  // Runs the host and sends it `signal` after `seconds`; its status as a
  // shell shows it (128 + the signal when it ended by it). It is started
  // with the signal's default action: a shell would start it ignoring SIGINT,
  // as it does every command it runs in the background.
  int Interrupted(const std::vector<std::string>& args, double seconds, int signal) {
    std::vector<std::string> words{GRIDORA_BIN_DIR "/gridora-host", "--machine", Path("machine")};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    kill(pid, signal);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(HostDrawingSaveTest, APictureThatCannotBeWrittenSavesNoTable) {
  const std::string book = Book(3);
  HostRun run = Host({"import", book, "-o", Path("x.dgn"), "--svg", "/proc/nope/x.svg"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("/proc/nope/x.svg: cannot write the picture"), std::string::npos) << run.err;
  EXPECT_EQ(Names(), (std::vector<std::string>{"book.xlsx", "err.txt", "out.txt"}));
  // Once the path is right, the drawing holds one table, not two.
  run = Host({"import", book, "-o", Path("x.dgn"), "--svg", Path("x.svg")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(TableCount(Path("x.dgn")), 1u);
  EXPECT_TRUE(fs::is_regular_file(Path("x.svg")));
}

// Interrupted at any moment, an import with a picture ends with both files
// or neither, and no temporary file of its saves is left.
TEST_F(HostDrawingSaveTest, AnInterruptedImportLeavesBothFilesOrNeitherAndNoTemporaryFile) {
  const std::string book = Book(2000);
  for (const double seconds : {0.5, 1.4, 1.6, 1.8, 2.0}) {
    SCOPED_TRACE(seconds);
    fs::remove(Path("x.dgn"));
    fs::remove(Path("x.svg"));
    const int status = Interrupted({"import", book, "-o", Path("x.dgn"), "--svg", Path("x.svg")}, seconds, SIGINT);
    EXPECT_TRUE(status == 0 || status == 128 + SIGINT) << status;
    EXPECT_EQ(fs::exists(Path("x.dgn")), fs::exists(Path("x.svg")));
    EXPECT_EQ(fs::exists(Path("x.dgn")), status == 0);
    std::vector<std::string> expected{"book.xlsx"};
    if (status == 0) expected = {"book.xlsx", "x.dgn", "x.svg"};
    EXPECT_EQ(Names(), expected);
  }
}

// Imports from several machine folders into one drawing at once take turns:
// each places its table at its own position and the drawing keeps them all.
TEST_F(HostDrawingSaveTest, ImportsFromSeveralMachineFoldersIntoOneDrawingKeepEveryTable) {
  const std::string book = Book(3);
  constexpr int kImports = 3;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    fs::remove(Path("d.dgn"));
    std::string script;
    for (int i = 0; i < kImports; ++i)
      script += ShellQuoted(GRIDORA_BIN_DIR "/gridora-host") + " --machine " +
                ShellQuoted(Path("machine" + std::to_string(i))) + " import " + ShellQuoted(book) + " -o " +
                ShellQuoted(Path("d.dgn")) + " >" + ShellQuoted(Path("out" + std::to_string(i))) + " 2>&1 & ";
    ASSERT_EQ(std::system(("sh -c " + ShellQuoted(script + "wait")).c_str()), 0);
    std::vector<std::string> positions;
    for (int i = 0; i < kImports; ++i) {
      const std::string out = gridora::testing::FileText(Path("out" + std::to_string(i)));
      const std::size_t at = out.find("placed table at position ");
      ASSERT_NE(at, std::string::npos) << out;
      positions.push_back(out.substr(at, out.find(',', at) - at));
    }
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(std::unique(positions.begin(), positions.end()), positions.end());
    EXPECT_EQ(TableCount(Path("d.dgn")), static_cast<std::size_t>(kImports));
    EXPECT_FALSE(fs::exists(Path(".d.dgn.gridora-lock")));
  }
}

}  // namespace
