// A library's process-wide state: one value per run of a process.
#include "platform/win/process_local.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/machine.h"
#include "tests/support/machine_fixture.h"

namespace {

using ProcessLocalTest = gridora::testing::MachineTest;

// Counts the values alive, so a test sees them dropped.
struct CountedText {
  static inline int alive = 0;
  std::string text;
  CountedText() { ++alive; }
  CountedText(const CountedText&) = delete;
  ~CountedText() { --alive; }
};

TEST_F(ProcessLocalTest, EachRunOfAProcessHasItsOwnValue) {
  plat::ProcessLocal<CountedText> state;
  const plat::ProcessId excel = plat::CreateProcess("EXCEL.EXE");
  const plat::ProcessId cad = plat::CreateProcess("ustation.exe");
  {
    plat::ProcessScope scope(excel);
    EXPECT_FALSE(state.Made());
    state->text = "excel";
    EXPECT_TRUE(state.Made());
  }
  {
    plat::ProcessScope scope(cad);
    EXPECT_EQ(state->text, "");
    state->text = "cad";
  }
  EXPECT_EQ(CountedText::alive, 2);
  ASSERT_TRUE(plat::EndProcess(excel));
  const plat::ProcessId again = plat::CreateProcess("EXCEL.EXE");
  {
    plat::ProcessScope scope(again);
    EXPECT_EQ(state->text, "");  // a new run starts empty; the ended one's value is gone
  }
  EXPECT_EQ(CountedText::alive, 2);
  {
    plat::ProcessScope scope(cad);
    EXPECT_EQ(state->text, "cad");
  }
  // After a reset process ids start over, but not the runs they name.
  plat::ResetMachine(plat::CurrentMachine());
  EXPECT_EQ(state->text, "");
  EXPECT_EQ(CountedText::alive, 1);
}

}  // namespace
