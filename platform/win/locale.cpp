/*
 * Keeps the system default locale and one locale override per process in a single static state.
 * GetThreadLocale answers the current process's override, or the system default when that process
 * never set one.
 */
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

LocaleState& LocaleSettings() {
  static LocaleState state;
  return state;
}

const bool kLocaleRegistered = [] {
  // A reset brings back English (United States) as the system default and drops every override.
  plat::RegisterResetHook([](const plat::MachineOptions&) { LocaleSettings() = LocaleState{}; });
  // A process that ends loses its override, so the map only holds processes that are still
  // running.
  plat::RegisterProcessEndHook([](plat::ProcessId process) { LocaleSettings().threads.erase(process); });
  return true;
}();

}  // namespace

LCID GetSystemDefaultLCID() { return LocaleSettings().system; }

LCID GetThreadLocale() {
  const auto& threads = LocaleSettings().threads;
  auto it = threads.find(plat::CurrentProcess());
  return it == threads.end() ? LocaleSettings().system : it->second;
}

BOOL SetThreadLocale(LCID locale) {
  // A 0 is refused, and any earlier locale of the process stays in place.
  if (locale == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LocaleSettings().threads[plat::CurrentProcess()] = locale;
  return TRUE;
}

namespace plat {

void SetSystemDefaultLocale(LCID locale) { LocaleSettings().system = locale; }

}  // namespace plat
