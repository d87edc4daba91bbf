// The system default locale and each process's thread locale.
#include "platform/win/locale.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/win/last_error.h"
#include "platform/win/processes.h"
#include "tests/support/machine_fixture.h"

namespace {

using LocaleTest = gridora::testing::MachineTest;
constexpr LCID kGerman = 0x0407;
constexpr LCID kFrench = 0x040C;

// The thread locale follows the system default until SetThreadLocale sets its own. Another process
// still follows the system default. SetThreadLocale(0) fails with ERROR_INVALID_PARAMETER and
// keeps French.
TEST_F(LocaleTest, ThreadsFollowTheSystemDefaultUntilTheySetTheirOwn) {
  EXPECT_EQ(GetSystemDefaultLCID(), kLocaleEnglishUs);
  plat::SetSystemDefaultLocale(kGerman);
  EXPECT_EQ(GetThreadLocale(), kGerman);
  ASSERT_TRUE(SetThreadLocale(kFrench));
  EXPECT_EQ(GetThreadLocale(), kFrench);
  EXPECT_EQ(GetSystemDefaultLCID(), kGerman);
  const plat::ProcessId other = plat::CreateProcess("other.exe");
  {
    plat::ProcessScope scope(other);
    EXPECT_EQ(GetThreadLocale(), kGerman);
  }
  SetLastError(0);
  EXPECT_FALSE(SetThreadLocale(0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetThreadLocale(), kFrench);
}

}  // namespace
