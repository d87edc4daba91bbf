#include "platform/win/locale.h"

#include <map>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/win/last_error.h"
#include "platform/win/processes.h"

namespace {

struct LocaleState {
  LCID system = kLocaleEnglishUs;
  std::map<plat::ProcessId, LCID> threads;  // set by SetThreadLocale
};

LocaleState& State() {
  static LocaleState state;
  return state;
}

const bool kRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { State() = LocaleState{}; });
  plat::RegisterProcessEndHook([](plat::ProcessId process) { State().threads.erase(process); });
  return true;
}();

}  // namespace

LCID GetSystemDefaultLCID() { return State().system; }

LCID GetThreadLocale() {
  const auto& threads = State().threads;
  auto it = threads.find(plat::CurrentProcess());
  return it == threads.end() ? State().system : it->second;
}

BOOL SetThreadLocale(LCID locale) {
  if (locale == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  State().threads[plat::CurrentProcess()] = locale;
  return TRUE;
}

namespace plat {

void SetSystemDefaultLocale(LCID locale) { State().system = locale; }

}  // namespace plat
