/*
 * Records each requested wait in a static list instead of waiting. A reset hook, registered during
 * static initialization, empties the list whenever the machine is reset.
 */
#include "platform/win/sleep.h"

#include "platform/core/machine.h"

namespace {

std::vector<DWORD>& RequestedSleeps() {
  static std::vector<DWORD> requests;
  return requests;
}

const int sleepRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { RequestedSleeps().clear(); });
  return 0;
}();

}  // namespace

void Sleep(DWORD milliseconds) { RequestedSleeps().push_back(milliseconds); }

namespace plat {

const std::vector<DWORD>& SleepRequests() { return RequestedSleeps(); }

void ClearSleepRequests() { RequestedSleeps().clear(); }

}  // namespace plat
