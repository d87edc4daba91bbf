/*
 * Keeps the table of simulated processes. Each new process gets the next id from a counter that
 * starts at kShellProcess, a thread id derived from that id, and an instance number from a counter
 * that survives resets. A machine reset rebuilds the table, makes the shell current and registers
 * "explorer.exe" again, so the shell holds id 1 right after every reset. EndProcess destroys the
 * process's windows, then runs the end hooks, then removes the entry, so the hooks can still look
 * up the ending process.
 */
#include "platform/win/processes.h"

#include <map>
#include <vector>

#include "platform/core/machine.h"
#include "platform/win/window_table.h"

namespace plat {

// constinit makes this a compile-time value, so CurrentProcess and ProcessScope read kShellProcess
// even before any dynamic initialiser in this file has run.
constinit ProcessId detail::currentProcess = kShellProcess;

namespace {

// Thread ids are kept apart from process ids, as on the real system, so a
// caller that mixes the two up is caught.
constexpr DWORD kThreadIdBase = 0x1000;

struct ProcessInfo {
  std::string imageName;
  DWORD threadId = 0;
  std::uint64_t instance = 0;
};

// Kept across machine resets, so a run is never named twice.
std::uint64_t& LastInstance() {
  static std::uint64_t last = 0;
  return last;
}

struct ProcessTable {
  std::map<ProcessId, ProcessInfo> processes;
  ProcessId next = kShellProcess;
};

using detail::currentProcess;

ProcessTable& Table() {
  static ProcessTable table;
  return table;
}

ProcessId AddProcess(const char* imageName) {
  ProcessTable& table = Table();
  ProcessId id = table.next++;
  // The thread id is the base plus 4 × id, so the shell (1) gets 0x1004. The instance is
  // pre-incremented, so the first run is 1 and 0 is left to mean an unknown id.
  table.processes[id] = ProcessInfo{imageName ? imageName : "", kThreadIdBase + id * 4, ++LastInstance()};
  return id;
}

void ResetProcesses() {
  // The table is replaced wholesale but LastInstance is not. Runs from before the reset therefore
  // never match a new process, and their ProcessLocal values count as ended.
  Table() = ProcessTable{};
  currentProcess = kShellProcess;
  AddProcess("explorer.exe");
}

// Besides registering the hook, this resets once at load so the shell process exists before any
// machine reset.
const bool kProcessesRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { ResetProcesses(); });
  ResetProcesses();
  return true;
}();

std::vector<std::function<void(ProcessId)>>& EndHooks() {
  static std::vector<std::function<void(ProcessId)>> hooks;
  return hooks;
}

}  // namespace

ProcessId CreateProcess(const char* imageName) { return AddProcess(imageName); }

void RegisterProcessEndHook(std::function<void(ProcessId)> hook) {
  EndHooks().push_back(std::move(hook));
}

bool EndProcess(ProcessId process) {
  ProcessTable& table = Table();
  // The shell is never ended, and an unknown id changes nothing.
  if (process == kShellProcess || !table.processes.count(process)) return false;
  DestroyWindowsOfProcess(process);
  for (const auto& hook : EndHooks()) hook(process);
  table.processes.erase(process);
  // When the ending process was current, the shell becomes current.
  if (currentProcess == process) currentProcess = kShellProcess;
  return true;
}

bool ProcessExists(ProcessId process) { return Table().processes.count(process) != 0; }

std::string ProcessImageName(ProcessId process) {
  auto it = Table().processes.find(process);
  return it == Table().processes.end() ? std::string() : it->second.imageName;
}

DWORD ProcessThreadId(ProcessId process) {
  auto it = Table().processes.find(process);
  return it == Table().processes.end() ? 0 : it->second.threadId;
}

std::uint64_t ProcessInstance(ProcessId process) {
  auto it = Table().processes.find(process);
  return it == Table().processes.end() ? 0 : it->second.instance;
}

// A linear scan over the live processes; an instance from an ended run or an earlier reset is
// found in none.
bool ProcessInstanceAlive(std::uint64_t instance) {
  for (const auto& [id, info] : Table().processes)
    if (info.instance == instance) return true;
  return false;
}


}  // namespace plat

DWORD GetCurrentProcessId() { return plat::CurrentProcess(); }
DWORD GetCurrentThreadId() { return plat::ProcessThreadId(plat::CurrentProcess()); }
