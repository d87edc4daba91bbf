/*
 * Keeps the set of switched-off capability numbers; any number not in the set reads as enabled,
 * and a machine reset empties the set, so every capability starts enabled.
 */
#include "platform/cad/capabilities.h"

#include <set>

#include "platform/core/machine.h"

namespace {

std::set<int>& Disabled() {
  static std::set<int> disabled;
  return disabled;
}

const int capabilitiesRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Disabled().clear(); });
  return 0;
}();

}  // namespace

bool mdlCapability_isEnabled(int capability) { return Disabled().count(capability) == 0; }

namespace plat::cad {

void SetCapabilityEnabled(int capability, bool enabled) {
  if (enabled)
    Disabled().erase(capability);
  else
    Disabled().insert(capability);
}

}  // namespace plat::cad
