#pragma once
// Simulated processes. The desktop runs in one host thread, but the system's
// libraries live in two processes (the CAD host and the spreadsheet) and tell
// each other's messages apart by the sending process. A process here is an id
// with an image name; the host switches the current process while it runs code
// "in" one (ProcessScope), and the message dispatcher switches it to the target
// window's owner while a handler runs.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

namespace plat {

using ProcessId = DWORD;

// The process the host runs in after a machine reset, before it starts others.
inline constexpr ProcessId kShellProcess = 1;

// Registers a new process with its image name ("EXCEL.EXE") and returns its id.
PLATFORM_API ProcessId CreateProcess(const char* imageName);

// Ends a process: its windows are destroyed and its id becomes invalid.
// Returns false for an unknown id or the shell process.
PLATFORM_API bool EndProcess(ProcessId process);

PLATFORM_API bool ProcessExists(ProcessId process);

// Called by EndProcess for the ending process, after its windows are gone, so
// other kinds of objects (handles, views) can go with it.
PLATFORM_API void RegisterProcessEndHook(std::function<void(ProcessId)> hook);

// Image name of a process; empty for an unknown id.
PLATFORM_API std::string ProcessImageName(ProcessId process);

// Id of the (one) user-interface thread of a process; 0 for an unknown id.
PLATFORM_API DWORD ProcessThreadId(ProcessId process);

// A number naming one run of a process, never given twice (not even after a
// machine reset, when process ids start over); 0 for an unknown id.
PLATFORM_API std::uint64_t ProcessInstance(ProcessId process);
// Whether that run of a process still goes on.
PLATFORM_API bool ProcessInstanceAlive(std::uint64_t instance);

namespace detail {
// Switched twice per automation call (the Excel object's scope), so read and
// written in line: a plain global, not a member of the process table.
extern PLATFORM_API ProcessId currentProcess;
}  // namespace detail

// The process whose code runs now.
inline ProcessId CurrentProcess() { return detail::currentProcess; }

// Runs the enclosing block "in" another process and switches back at its end.
class ProcessScope {
 public:
  explicit ProcessScope(ProcessId process) : previous_(detail::currentProcess) {
    detail::currentProcess = process;
  }
  ~ProcessScope() { detail::currentProcess = previous_; }
  ProcessScope(const ProcessScope&) = delete;
  ProcessScope& operator=(const ProcessScope&) = delete;

 private:
  ProcessId previous_;
};

}  // namespace plat

// Win32 identities of the current process and thread.
PLATFORM_API DWORD GetCurrentProcessId();
PLATFORM_API DWORD GetCurrentThreadId();
