/*
 * Checks the machine's reset hooks: each registration gets its own id, registered hooks run on
 * every reset in registration order, and an unregistered hook no longer runs. Removing an id that
 * is already removed changes nothing.
 */
#include "platform/core/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/machine_fixture.h"

namespace {

class ResetHookTest : public gridora::testing::MachineTest {
 protected:
  // Starts the machine again on this test's drive.
  static void Reset() { plat::ResetMachine(plat::CurrentMachine()); }
};

TEST_F(ResetHookTest, RunsInOrderUntilRemoved) {
  std::vector<std::string> calls;
  // Both hooks capture calls by reference, and the test unregisters both before it returns.
  const plat::ResetHookId first = plat::RegisterResetHook([&](const plat::MachineOptions&) { calls.push_back("first"); });
  const plat::ResetHookId second =
      plat::RegisterResetHook([&](const plat::MachineOptions&) { calls.push_back("second"); });
  EXPECT_NE(first, second);
  Reset();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  plat::UnregisterResetHook(first);
  calls.clear();
  Reset();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  plat::UnregisterResetHook(second);
  plat::UnregisterResetHook(second);  // a second removal changes nothing
  calls.clear();
  Reset();
  EXPECT_TRUE(calls.empty());
}

}  // namespace
