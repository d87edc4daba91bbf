#pragma once
// gridora-host as the user starts it: a child process with its machine kept
// in a folder of the test's, judged by its exit code and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace gridora::testing {

struct HostRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A word for the shell, kept as it is.
inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the host on the machine in `folder`/machine; what it prints passes
// through files in `folder`.
inline HostRun RunHost(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  std::string command =
      ShellQuoted(GRIDORA_BIN_DIR "/gridora-host") + " --machine " + ShellQuoted((folder / "machine").string());
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted((folder / "out.txt").string()) + " 2>" + ShellQuoted((folder / "err.txt").string());
  HostRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = FileText(folder / "out.txt");
  run.err = FileText(folder / "err.txt");
  return run;
}

// A test with a temporary folder of its own (removed afterwards) that holds
// the host's machine and the test's files.
class HostChildTest : public ::testing::Test {
 protected:
  explicit HostChildTest(const char* folderPrefix) : prefix_(folderPrefix) {}
  void SetUp() override { folder_ = MakeTemporaryFolder(prefix_); }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  HostRun Host(const std::vector<std::string>& args) const { return RunHost(folder_, args); }

 private:
  const char* prefix_;
  std::filesystem::path folder_;
};

}  // namespace gridora::testing
