#pragma once
// A library's process-wide state. Our libraries are mapped once for the whole
// desktop, but a real library has one copy of its globals in each process that
// loads it: a global kept in a ProcessLocal has one value per run of a
// simulated process, made on first use and dropped once that process has
// ended (at the next use) or when the library goes.
#include <cstdint>
#include <map>

#include "platform/win/processes.h"

namespace plat {

template <class T>
class ProcessLocal {
 public:
  // The value of the current process.
  T& Get() {
    DropEnded();
    return values_[ProcessInstance(CurrentProcess())];
  }
  T* operator->() { return &Get(); }
  T& operator*() { return Get(); }

  // Whether the current process has made its value.
  bool Made() const { return values_.count(ProcessInstance(CurrentProcess())) != 0; }

 private:
  void DropEnded() {
    std::erase_if(values_, [](const auto& entry) { return !ProcessInstanceAlive(entry.first); });
  }

  std::map<std::uint64_t, T> values_;
};

}  // namespace plat
