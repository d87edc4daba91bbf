#pragma once
// A process-wide setting that tests may change for a while (a limit lowered so
// that a small input shows what a large one would): each machine reset puts
// its default back, so no change outlives the test that made it.
#include "platform/core/machine.h"

namespace plat {

template <typename T>
class MachineSetting {
 public:
  // Defined at namespace scope, so the hook is in place before any reset.
  explicit MachineSetting(const T& initial) : initial_(initial), value_(initial) {
    RegisterResetHook([this](const MachineOptions&) { value_ = initial_; });
  }
  MachineSetting(const MachineSetting&) = delete;
  MachineSetting& operator=(const MachineSetting&) = delete;

  const T& Get() const { return value_; }
  void Set(const T& value) { value_ = value; }

 private:
  const T initial_;
  T value_;
};

}  // namespace plat
