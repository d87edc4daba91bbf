#pragma once
// Sleep: the desktop is one thread and nothing else runs while a program
// waits, so a wait changes nothing here and returns at once. Each wait asked
// for is recorded, so tests see how long a program would have waited.
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

PLATFORM_API void Sleep(DWORD milliseconds);

namespace plat {

// The waits asked for since the machine was started, in order.
PLATFORM_API const std::vector<DWORD>& SleepRequests();
PLATFORM_API void ClearSleepRequests();

}  // namespace plat
