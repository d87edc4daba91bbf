#pragma once
// The simulated machine of a fuzz target: drive C: is a fresh temporary folder
// of this process, removed when it exits, so runs side by side never share
// files and nothing lands in the user's own machine folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/machine.h"

namespace gridora::fuzz {

// The host folder that plays drive C:, made on first use.
inline const std::string& MachineFolder() {
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridora-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(MachineFolder(), ignored);
    });
    return new std::string(pattern);  // kept alive for the handler above
  }();
  return *folder;
}

// Starts the machine afresh on that folder. Only a target that fuzzes what a
// start reads (the registry file) calls this for every input.
inline void ResetMachine(bool persistentRegistry = false) {
  plat::MachineOptions options;
  options.cDriveFolder = MachineFolder();
  options.persistentRegistry = persistentRegistry;
  plat::ResetMachine(options);
}

// Starts the machine on the first call of the process; later calls do nothing.
inline void StartMachineOnce() {
  static const bool started = [] {
    ResetMachine();
    return true;
  }();
  (void)started;
}

}  // namespace gridora::fuzz
