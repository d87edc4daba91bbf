#include "platform/win/sleep.h"

#include "platform/core/machine.h"

namespace {

std::vector<DWORD>& Requests() {
  static std::vector<DWORD> requests;
  return requests;
}

const int sleepRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Requests().clear(); });
  return 0;
}();

}  // namespace

void Sleep(DWORD milliseconds) { Requests().push_back(milliseconds); }

namespace plat {

const std::vector<DWORD>& SleepRequests() { return Requests(); }

void ClearSleepRequests() { Requests().clear(); }

}  // namespace plat
