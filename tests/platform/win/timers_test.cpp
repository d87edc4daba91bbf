// Timers fall due by the machine's clock and come from the pump as WM_TIMER.
#include "platform/win/timers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/win/last_error.h"
#include "platform/win/time.h"
#include "tests/support/machine_fixture.h"

namespace {

// The fixture pins the clock to now_ and creates a window whose procedure logs the id of each
// WM_TIMER it receives into ticks_.
class TimersTest : public gridora::testing::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    plat::SetFixedTime(now_);
    window_ = plat::CreateProcWindow("TimerTest", "timers", nullptr, [this](HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_TIMER) ticks_.push_back(static_cast<UINT_PTR>(w));
      return DefWindowProc(h, m, w, l);
    });
  }
  // Moves the fixed clock on.
  void Advance(int milliseconds) {
    FILETIME file{};
    SystemTimeToFileTime(&now_, &file);
    // FILETIME counts 100-ns units, so each millisecond adds 10000; for example, 300 ms adds
    // 3,000,000. Going through FILETIME lets carries into seconds, minutes and days happen.
    auto ticks = (static_cast<std::uint64_t>(file.dwHighDateTime) << 32 | file.dwLowDateTime) +
                 static_cast<std::uint64_t>(milliseconds) * 10000;
    file = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FileTimeToSystemTime(&file, &now_);
    plat::SetFixedTime(now_);
  }

  // The field order is year, month, day of week, day, hour, minute, second, milliseconds, so the 1
  // is the day of week and not the day.
  SYSTEMTIME now_{2026, 12, 1, 14, 23, 0, 0, 0};
  HWND window_ = nullptr;
  std::vector<UINT_PTR> ticks_;
};

// Timer 2 asks for 1 ms but is held at 10 ms, so after 10 ms only timer 2 is due. After the timer
// is killed only timer 1 remains, and PeekMessage with PM_REMOVE takes its single pending
// WM_TIMER.
TEST_F(TimersTest, DueTimersFireOncePerPumpByTheClock) {
  ASSERT_EQ(SetTimer(window_, 1, 300, nullptr), 1u);
  ASSERT_EQ(SetTimer(window_, 2, 1, nullptr), 2u);  // held at the minimum, 10 ms
  EXPECT_EQ(plat::TimerElapse(window_, 2), USER_TIMER_MINIMUM);
  EXPECT_EQ(plat::PumpMessages(), 0);
  Advance(10);
  EXPECT_EQ(plat::PumpMessages(), 1);
  EXPECT_EQ(ticks_, (std::vector<UINT_PTR>{2}));
  Advance(1000);  // late: each fires once, not once per missed period
  EXPECT_EQ(plat::PumpMessages(), 2);
  EXPECT_EQ(ticks_, (std::vector<UINT_PTR>{2, 1, 2}));
  EXPECT_TRUE(KillTimer(window_, 2));
  Advance(300);
  MSG msg{};
  ASSERT_TRUE(PeekMessage(&msg, window_, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_FALSE(PeekMessage(&msg, window_, WM_TIMER, WM_TIMER, PM_REMOVE));  // due again in 300 ms
}

// KillTimer with an unknown id fails with ERROR_INVALID_PARAMETER. Destroying the window removes
// its timers, so nothing fires later. SetTimer on the dead handle returns 0 with
// ERROR_INVALID_WINDOW_HANDLE.
TEST_F(TimersTest, TimersGoWithTheirWindowAndFailOnBadArguments) {
  ASSERT_EQ(SetTimer(window_, 1, 300, nullptr), 1u);
  SetLastError(0);
  EXPECT_FALSE(KillTimer(window_, 9));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  DestroyWindow(window_);
  EXPECT_EQ(plat::TimerElapse(window_, 1), 0u);
  Advance(300);
  EXPECT_EQ(plat::PumpMessages(), 0);
  EXPECT_EQ(SetTimer(window_, 1, 300, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(TimersTest, ACallbackTimerWithoutAWindowCallsItsCallback) {
  // The vector is static because the lambda must convert to a plain callback pointer and so cannot
  // capture. It is cleared so that earlier runs leave nothing behind.
  static std::vector<std::pair<HWND, UINT_PTR>> calls;
  calls.clear();
  const UINT_PTR id = SetTimer(nullptr, 77, 50, [](HWND hwnd, UINT, UINT_PTR timer, DWORD) { calls.emplace_back(hwnd, timer); });
  ASSERT_NE(id, 0u);
  EXPECT_NE(id, 77u);  // a window-less timer gets an id of its own
  Advance(50);
  EXPECT_EQ(plat::PumpMessages(), 1);
  EXPECT_EQ(calls, (std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, id}}));
  // The callback timer is delivered to its callback, not as a WM_TIMER to the fixture window.
  EXPECT_TRUE(ticks_.empty());
}

}  // namespace
