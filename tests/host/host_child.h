#pragma once
// gridora-host as the user starts it: a child process with its machine kept
// in a folder of the test's, judged by its exit code and what it prints.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gridora::testing {

struct HostRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

}  // namespace gridora::testing
