#include "platform/cad/design_file_limits.h"

#include "platform/core/machine.h"

namespace plat::cad {
namespace {

DesignFileLimits& Limits() {
  static DesignFileLimits limits = kDesignFileLimits;
  return limits;
}

const bool kDesignFileLimitsRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { Limits() = kDesignFileLimits; });
  return true;
}();

}  // namespace

const DesignFileLimits& ActiveDesignFileLimits() { return Limits(); }

void SetDesignFileLimits(const DesignFileLimits& limits) { Limits() = limits; }

}  // namespace plat::cad
