#pragma once
// gridora-host run as the user starts it: a child process on a machine of
// its own, its output caught in files of the test's folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gridora::testing {

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the built host with --machine <folder>/machine and the arguments
// (quoted as they are); its exit code, or -1 when it did not exit.
inline int RunHostChild(const std::filesystem::path& folder, const std::vector<std::string>& args, std::string& out,
                        std::string& err) {
  const auto quoted = [](const std::string& word) {
    std::string text = "'";
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
  };
  std::string command = quoted(GRIDORA_BIN_DIR "/gridora-host") + " --machine " + quoted((folder / "machine").string());
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += " >" + quoted((folder / "out.txt").string()) + " 2>" + quoted((folder / "err.txt").string());
  const int status = std::system(command.c_str());
  out = FileText(folder / "out.txt");
  err = FileText(folder / "err.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace gridora::testing
