// The host's documents tell the truth: every example of docs/host-*.md runs
// as it stands. A ```script block is a host script, run by `gridora-host run`
// (```script NAME only writes it as NAME, for a later shell line to run); a
// ```console block is a shell session whose "$ " lines run one by one and
// print what follows them ("..." in a line matches any text, a line of only
// "..." any lines). A ```text block is no example. The examples of one
// document run in order, on the host's default machine (a fresh one per
// document), from a folder of their own that is not the machine's drive C:,
// as a user's would be; it holds costs.xlsx (the bundled example workbook),
// Book.xlsx (a copy) and Books/Old/costs.xlsx and Books/New/costs.xlsx.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/host_child.h"

namespace {

namespace fs = std::filesystem;
using gridora::testing::FileText;
using gridora::testing::ShellQuoted;

struct Block {
  int line = 0;     // of the opening fence
  std::string info;  // the fence's info string
  std::string text;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); start < text.size(); end = text.find('\n', start)) {
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<Block> FencedBlocks(const std::string& markdown) {
  std::vector<Block> blocks;
  bool open = false;
  int number = 0;
  for (const std::string& line : Lines(markdown)) {
    ++number;
    if (line.rfind("```", 0) != 0) {
      if (open) blocks.back().text += line + "\n";
      continue;
    }
    if (!open) blocks.push_back({number, line.substr(3), ""});
    open = !open;
  }
  return blocks;
}

// Whether `line` matches `pattern`, where "..." stands for any text.
bool LineMatches(const std::string& line, const std::string& pattern) {
  const std::size_t dots = pattern.find("...");
  if (dots == std::string::npos) return line == pattern;
  if (line.compare(0, dots, pattern, 0, dots) != 0) return false;
  const std::string rest = pattern.substr(dots + 3);
  for (std::size_t at = dots; at <= line.size(); ++at)
    if (LineMatches(line.substr(at), rest)) return true;
  return false;
}

// Whether the lines match the patterns, a pattern of only "..." standing for
// any lines.
bool LinesMatch(const std::vector<std::string>& lines, std::size_t l, const std::vector<std::string>& patterns,
                std::size_t p) {
  if (p == patterns.size()) return l == lines.size();
  if (patterns[p] == "...") {
    for (std::size_t skip = l; skip <= lines.size(); ++skip)
      if (LinesMatch(lines, skip, patterns, p + 1)) return true;
    return false;
  }
  return l < lines.size() && LineMatches(lines[l], patterns[p]) && LinesMatch(lines, l + 1, patterns, p + 1);
}

class HostDocsTest : public gridora::testing::HostChildTest {
 protected:
  HostDocsTest() : HostChildTest("gridora-host-docs") {}

  fs::path Work() const { return fs::path(Path("work")); }

  void MakeFixtures() {
    const fs::path example = GRIDORA_SOURCE_DIR "/examples/example.xlsx";
    fs::create_directories(Work() / "Books" / "Old");
    fs::create_directories(Work() / "Books" / "New");
    for (const fs::path& copy : {Work() / "costs.xlsx", Work() / "Book.xlsx", Work() / "Books" / "Old" / "costs.xlsx",
                                 Work() / "Books" / "New" / "costs.xlsx"})
      fs::copy_file(example, copy);
  }

  // Runs a shell command in the examples' folder with the built host first on
  // the path and the default machine in the test's data folder: its exit
  // code, and its output.
  int Shell(const std::string& command, std::string& out) {
    const std::string line = "cd " + ShellQuoted(Work().string()) + " && PATH=" +
                             ShellQuoted(std::string(GRIDORA_BIN_DIR) + ":" + std::getenv("PATH")) +
                             " XDG_DATA_HOME=" + ShellQuoted(Path("data")) + " HOME=" + ShellQuoted(Path("home")) +
                             " sh -c " + ShellQuoted(command) + " >" + ShellQuoted(Path("out.txt")) + " 2>&1 </dev/null";
    const int status = std::system(line.c_str());
    out = FileText(Path("out.txt"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void RunScriptBlock(const Block& block) {
    const std::string name = block.info.size() > 7 ? block.info.substr(7) : "example.txt";
    std::ofstream(Work() / name, std::ios::binary) << block.text;
    if (block.info.size() > 7) return;  // run by a later shell line
    std::string out;
    EXPECT_EQ(Shell("gridora-host run example.txt", out), 0) << out;
  }

  void RunConsoleBlock(const Block& block) {
    const std::vector<std::string> lines = Lines(block.text);
    for (std::size_t i = 0; i < lines.size();) {
      ASSERT_EQ(lines[i].rfind("$ ", 0), 0u) << "line " << block.line + 1 + i << " is no command";
      const std::string command = lines[i].substr(2);
      std::vector<std::string> expected;
      for (++i; i < lines.size() && lines[i].rfind("$ ", 0) != 0; ++i) expected.push_back(lines[i]);
      std::string out;
      EXPECT_EQ(Shell(command, out), 0) << command << "\n" << out;
      EXPECT_TRUE(LinesMatch(Lines(out), 0, expected, 0)) << command << " printed:\n" << out;
    }
  }

  void RunDocument(const char* name) {
    MakeFixtures();
    const std::vector<Block> blocks = FencedBlocks(FileText(std::string(GRIDORA_SOURCE_DIR "/docs/") + name));
    ASSERT_FALSE(blocks.empty());
    for (const Block& block : blocks) {
      SCOPED_TRACE(std::string(name) + ":" + std::to_string(block.line));
      if (block.info == "script" || block.info.rfind("script ", 0) == 0) RunScriptBlock(block);
      else if (block.info == "console") RunConsoleBlock(block);
      else EXPECT_EQ(block.info, "text") << "an example must say what it is: script, console or text";
    }
  }
};

TEST(HostDocsMatchTest, DotsStandForAnyTextOrAnyLines) {
  EXPECT_TRUE(LineMatches("Projects*{6F0A}", "Projects*{...}"));
  EXPECT_TRUE(LineMatches("a b c", "a...c"));
  EXPECT_FALSE(LineMatches("a b", "a...c"));
  EXPECT_FALSE(LineMatches("a b", "a"));
  EXPECT_TRUE(LinesMatch({"x", "y", "z"}, 0, {"x", "...", "z"}, 0));
  EXPECT_TRUE(LinesMatch({"x", "z"}, 0, {"x", "...", "z"}, 0));
  EXPECT_FALSE(LinesMatch({"x", "y"}, 0, {"x", "...", "z"}, 0));
  EXPECT_FALSE(LinesMatch({"x", "y"}, 0, {"x"}, 0));
}

TEST_F(HostDocsTest, TheScriptDocumentsExamplesRun) { RunDocument("host-script.md"); }

TEST_F(HostDocsTest, TheStoreDocumentsExamplesRun) { RunDocument("host-store.md"); }

}  // namespace
