// Shell requests are recorded with their result, as the shell would answer.
#include <gtest/gtest.h>

#include "platform/win/files.h"
#include "platform/win/shell_execute.h"
#include "platform/win/windows.h"
#include "tests/support/machine_fixture.h"

namespace {

using ShellExecuteTest = gridora::testing::MachineTest;

// Each case goes through ShellExecute with the same parameters and show command. The newest
// recorded request must then echo every argument and the returned value. A null verb or directory
// is recorded as an empty string.
TEST_F(ShellExecuteTest, EachRequestIsRecordedWithTheShellsAnswer) {
  ASSERT_TRUE(CreateDirectory("C:\\Help", nullptr));
  const char help[] = "help";
  ASSERT_TRUE(plat::WriteWholeFile("C:\\Help\\Gridora.chm", help, sizeof help));
  struct Case {
    const char* verb;
    const char* file;
    const char* directory;
    std::intptr_t expected;  // kStarted stands for any value above 32
  };
  // 33 only tags a case as expected to start. The loop checks started results by range and never
  // compares them to 33 itself.
  constexpr std::intptr_t kStarted = 33;
  const Case cases[] = {
      {"open", "C:\\Help\\Gridora.chm", nullptr, kStarted},
      {nullptr, "https://gridora.example/help", nullptr, kStarted},
      {"open", "mailto:support@gridora.example", nullptr, kStarted},
      {"open", "notepad.exe", nullptr, kStarted},
      {"open", "C:\\Help\\Missing.chm", nullptr, SE_ERR_FNF},
      {"open", "", nullptr, SE_ERR_FNF},
      {"open", "notepad.exe", "C:\\NoSuchFolder", SE_ERR_PNF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // ShellExecute returns an HINSTANCE, so it is cast to an integer to compare it with error
    // codes and the success limit.
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecute(nullptr, c.verb, c.file, "-x", c.directory, SW_SHOWNORMAL));
    if (c.expected == kStarted) EXPECT_GT(result, kShellExecuteSuccessLimit);
    else EXPECT_EQ(result, c.expected);
    const plat::ShellRequest& last = plat::ShellRequests().back();
    EXPECT_EQ(last.verb, c.verb ? c.verb : "");
    EXPECT_EQ(last.file, c.file);
    EXPECT_EQ(last.parameters, "-x");
    EXPECT_EQ(last.directory, c.directory ? c.directory : "");
    EXPECT_EQ(last.show, SW_SHOWNORMAL);
    EXPECT_EQ(last.result, result);
  }
  // The test expects the list to start empty and to grow by exactly one entry per call, failed
  // calls included.
  EXPECT_EQ(plat::ShellRequests().size(), std::size(cases));
}

}  // namespace
