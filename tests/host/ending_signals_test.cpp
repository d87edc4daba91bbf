// An ending signal removes the temporary file of a save that is running, and
// waits while the host puts files in place, in a child process each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "host/ending_signals.h"
#include "platform/core/file_save.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class EndingSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = gridora::testing::MakeTemporaryFolder("gridora-ending-signals"); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Runs `body` in a child process; the signal that ended it (0: none).
  template <class Body>
  int EndingSignalOf(Body body) {
    const pid_t child = fork();
    if (child == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }

  fs::path folder_;
};

TEST_F(EndingSignalsTest, AnInterruptedSaveRemovesItsTemporaryFile) {
  for (const int signal : gridora::host::kEndingSignals) {
    const std::string target = (folder_ / "drawing.dgn").string();
    EXPECT_EQ(EndingSignalOf([&] {
                gridora::host::RemoveSaveTemporariesOnEndingSignals();
                plat::FileSave save;
                if (!save.Begin(target).Ok() || !save.Write("bytes", 5).Ok()) _exit(2);
                raise(signal);
              }),
              signal);
    EXPECT_EQ(Entries(), 0u) << signal;
  }
}

TEST_F(EndingSignalsTest, ASignalWaitsWhileHeld) {
  const fs::path marker = folder_ / "done";
  EXPECT_EQ(EndingSignalOf([&] {
              gridora::host::RemoveSaveTemporariesOnEndingSignals();
              {
                const gridora::host::EndingSignalsHeld held;
                raise(SIGINT);
                std::ofstream(marker) << "done";
              }
              _exit(3);  // not reached: the signal comes when the hold ends
            }),
            SIGINT);
  EXPECT_TRUE(fs::exists(marker));
}

}  // namespace
