#pragma once
// The simulated machine: the one place that knows where the machine lives on
// the host and how to start it afresh. Each API family keeps its own state and
// registers a reset hook here, so a test (or the host) can start from a clean
// machine without knowing every family.
#include <functional>
#include <string>

#include "platform/core/export.h"

namespace plat {

struct MachineOptions {
  // Host folder that plays drive C: (the machine's own disk). Empty: the
  // default below the user's data folder.
  std::string cDriveFolder;
  // false: the registry lives in memory only (tests); true: it is loaded from
  // and saved to a file on drive C:.
  bool persistentRegistry = false;
};

// Starts the machine afresh: runs every registered reset hook, in the order of
// registration, with the new options.
PLATFORM_API void ResetMachine(const MachineOptions& options);

// The options the machine was last reset with (defaults before the first reset).
PLATFORM_API const MachineOptions& CurrentMachine();

// Host folder of drive C: (resolved default when the options leave it empty):
// the user's data folder ($XDG_DATA_HOME or $HOME). Empty, and C: unmapped,
// when neither is set; never a folder that other users share.
PLATFORM_API std::string CDriveFolder();

// Registers a hook that ResetMachine calls, in the order of registration.
// Families call this from a static initialiser in their own source file.
using ResetHookId = unsigned;
PLATFORM_API ResetHookId RegisterResetHook(std::function<void(const MachineOptions&)> hook);
// Removes a hook: a library that registered one removes it when it is unloaded,
// so a later reset never calls into code that is gone.
PLATFORM_API void UnregisterResetHook(ResetHookId id);

// Logs a "not implemented" line for an operation the stand-in does not offer.
// Callers then fail in the documented way (E_NOTIMPL, ERROR_CALL_NOT_IMPLEMENTED).
PLATFORM_API void LogNotImplemented(const char* operation);

}  // namespace plat
