#include "platform/win/modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"
#include "platform/win/last_error.h"
#include "platform/win/module_lifecycle.h"
#include "platform/win/processes.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWindowsSuffix = ".dll";
constexpr std::string_view kHostSuffix = ".so";

// A library is mapped once for the whole desktop, but each simulated process
// holds its own references to it, as each real process loads it apart.
struct Module {
  void* handle = nullptr;
  std::string hostPath;  // canonical
  std::map<plat::ProcessId, int> references;

  int& Here() { return references[plat::CurrentProcess()]; }
  bool LoadedHere() const { return references.count(plat::CurrentProcess()) != 0; }
};

std::vector<Module>& Modules() {
  static std::vector<Module> modules;
  return modules;
}

std::string& LoadError() {
  static std::string text;
  return text;
}

plat::ModuleLifecycle& Lifecycle() {
  static plat::ModuleLifecycle lifecycle;
  return lifecycle;
}

bool& LoadingFlag() {
  static bool loading = false;
  return loading;
}

// A fresh machine has loaded nothing. The host's loader keeps the code mapped,
// though: state of the old machine that a reset drops later (window
// procedures, COM objects) may still point into it.
void DropProcess(plat::ProcessId process);

const bool kModulesRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) {
    Modules().clear();
    LoadError().clear();
  });
  plat::RegisterProcessEndHook(DropProcess);
  return true;
}();

void* ProgramHandle() {
  static void* handle = dlopen(nullptr, RTLD_NOW);
  return handle;
}

std::string ProgramPath() {
  std::error_code error;
  const fs::path path = fs::canonical("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// Libraries the host loader mapped without LoadLibrary (the platform itself,
// a library while its own initialisers run): the handles given out for them,
// so their file names can be told.
std::vector<std::pair<std::string, HMODULE>>& Dependencies() {
  static std::vector<std::pair<std::string, HMODULE>> dependencies;
  return dependencies;
}

HMODULE MappedDependency(const std::string& host) {
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return nullptr;
  dlclose(handle);  // still mapped: it was mapped before we asked
  auto& known = Dependencies();
  std::erase_if(known, [&](const auto& entry) { return entry.first == host; });
  known.emplace_back(host, reinterpret_cast<HMODULE>(handle));
  return reinterpret_cast<HMODULE>(handle);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && plat::EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// A module's name as lookups compare it: lower case, no folder, no .dll/.so.
std::string LookupName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  if (EndsWithNoCase(path, kWindowsSuffix)) path.remove_suffix(kWindowsSuffix.size());
  else if (EndsWithNoCase(path, kHostSuffix)) path.remove_suffix(kHostSuffix.size());
  return plat::ToLowerAscii(path);
}

Module* Find(HMODULE module) {
  for (auto& entry : Modules())
    if (entry.handle == reinterpret_cast<void*>(module)) return &entry;
  return nullptr;
}

// The module when the current process has loaded it.
Module* FindHere(HMODULE module) {
  Module* entry = Find(module);
  return entry && entry->LoadedHere() ? entry : nullptr;
}

// Folder of the platform library: the installation folder.
std::string InstallationFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LoadLibrary), &info) || !info.dli_fname) return {};
  return fs::path(info.dli_fname).parent_path().string();
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The host file a Windows path names, trying ".so" for ".dll"; empty when none.
std::string LocateFile(const std::string& windowsPath) {
  const bool bare = windowsPath.find_first_of("\\/:") == std::string::npos;
  std::vector<std::string> candidates;
  if (bare) {
    candidates.push_back(InstallationFolder() + "/" + windowsPath);
  } else {
    std::string host;
    if (plat::HostPathFromWindows(windowsPath, host)) candidates.push_back(host);
  }
  if (!candidates.empty() && EndsWithNoCase(windowsPath, kWindowsSuffix)) {
    const std::string base = candidates.front();
    candidates.push_back(base.substr(0, base.size() - kWindowsSuffix.size()) + std::string(kHostSuffix));
  }
  for (const auto& candidate : candidates)
    if (IsFile(candidate)) return fs::canonical(candidate).string();
  return {};
}

DWORD ErrorOfLoader(const std::string& text) {
  if (text.find("undefined symbol") != std::string::npos) return ERROR_PROC_NOT_FOUND;
  if (text.find("cannot open shared object") != std::string::npos) return ERROR_MOD_NOT_FOUND;
  return ERROR_BAD_EXE_FORMAT;
}

// The loader runs the library's static constructors inside dlopen.
void* OpenHostLibrary(const std::string& host) {
  LoadingFlag() = true;
  void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  LoadingFlag() = false;
  return handle;
}

void Forget(void* handle) {
  auto& modules = Modules();
  modules.erase(std::find_if(modules.begin(), modules.end(), [&](const Module& m) { return m.handle == handle; }));
}

void Release(void* handle) {
  dlclose(handle);
  Forget(handle);
}

// The current process's last reference is gone: the library's detach runs for
// it; the library is unmapped when no process holds it any more.
void DropReferenceHere(HMODULE module) {
  Module* entry = Find(module);
  if (!entry) return;
  entry->references.erase(plat::CurrentProcess());
  if (entry->references.empty()) Release(entry->handle);
}

// A library whose start fails is detached and freed again, as on the real
// loader when a library's entry point refuses the attach.
HMODULE Attach(HMODULE module) {
  const plat::ModuleLifecycle& lifecycle = Lifecycle();
  if (!lifecycle.attached || lifecycle.attached(module)) return module;
  if (lifecycle.detaching) lifecycle.detaching(module);
  DropReferenceHere(module);
  LoadError() = "library initialisation failed";
  SetLastError(ERROR_DLL_INIT_FAILED);
  return nullptr;
}

// A library mapped for another process starts anew in this one.
HMODULE AddReference(Module& module) {
  const bool first = !module.LoadedHere();
  ++module.Here();
  const auto handle = reinterpret_cast<HMODULE>(module.handle);
  return first ? Attach(handle) : handle;
}

// An ending process lets go of its libraries; their code stays mapped, as
// after a machine reset, since objects of the old process may point into it.
void DropProcess(plat::ProcessId process) {
  std::vector<HMODULE> held;
  for (const auto& module : Modules())
    if (module.references.count(process)) held.push_back(reinterpret_cast<HMODULE>(module.handle));
  plat::ProcessScope scope(process);
  for (HMODULE module : held) {
    if (Lifecycle().detaching) Lifecycle().detaching(module);
    if (Module* entry = Find(module)) {
      entry->references.erase(process);
      if (entry->references.empty()) Forget(entry->handle);
    }
  }
}

}  // namespace

HMODULE LoadLibrary(const char* path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string windowsPath(path);
  if (windowsPath.find_first_of("\\/:") == std::string::npos)
    if (HMODULE loaded = GetModuleHandle(path)) return AddReference(*Find(loaded));
  const std::string host = LocateFile(windowsPath);
  if (host.empty()) {
    LoadError() = "no such file: " + windowsPath;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  for (auto& module : Modules())
    if (module.hostPath == host) return AddReference(module);
  void* handle = OpenHostLibrary(host);
  if (!handle) {
    LoadError() = dlerror();
    std::fprintf(stderr, "gridora platform: LoadLibrary %s: %s\n", path, LoadError().c_str());
    SetLastError(ErrorOfLoader(LoadError()));
    return nullptr;
  }
  if (Module* same = Find(reinterpret_cast<HMODULE>(handle))) {  // another name of a loaded file
    dlclose(handle);
    return AddReference(*same);
  }
  Modules().push_back(Module{handle, host, {{plat::CurrentProcess(), 1}}});
  return Attach(reinterpret_cast<HMODULE>(handle));
}

HMODULE GetModuleHandle(const char* baseName) {
  if (!baseName) return reinterpret_cast<HMODULE>(ProgramHandle());
  const std::string wanted = LookupName(baseName);
  for (const auto& module : Modules())
    if (module.LoadedHere() && LookupName(module.hostPath) == wanted) return reinterpret_cast<HMODULE>(module.handle);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  const bool program = reinterpret_cast<void*>(module) == ProgramHandle() && module;
  if (!program && !Find(module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // Lookups by ordinal (a name pointer below 0x10000) have no host counterpart.
  void* symbol = reinterpret_cast<std::uintptr_t>(name) > 0xFFFF ? dlsym(module, name) : nullptr;
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (reinterpret_cast<void*>(module) == ProgramHandle()) return TRUE;
  Module* entry = FindHere(module);
  if (!entry) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (entry->Here() == 1 && Lifecycle().detaching) Lifecycle().detaching(module);
  // The detach may have loaded or freed libraries: look the entry up again.
  entry = FindHere(module);
  if (entry && --entry->Here() == 0) DropReferenceHere(module);
  return TRUE;
}

BOOL GetModuleHandleEx(DWORD flags, const char* name, HMODULE* module) {
  if (!module || ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) && (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    *module = GetModuleHandle(name);
  } else {
    const std::string host = plat::HostPathOfAddress(name);
    if (host == ProgramPath()) *module = reinterpret_cast<HMODULE>(ProgramHandle());
    for (const auto& entry : Modules())
      if (!host.empty() && entry.hostPath == host) *module = reinterpret_cast<HMODULE>(entry.handle);
    if (!*module && !host.empty()) *module = MappedDependency(host);
    if (!*module) SetLastError(ERROR_MOD_NOT_FOUND);
  }
  if (!*module) return FALSE;
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT))
    if (Module* entry = FindHere(*module)) ++entry->Here();
  return TRUE;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
  const std::string host = plat::ModuleHostPath(module);
  if (host.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string path = plat::WindowsPathFromHost(host);
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

namespace plat {

std::string ModuleHostPath(HMODULE module) {
  if (!module || reinterpret_cast<void*>(module) == ProgramHandle()) return ProgramPath();
  if (const Module* entry = Find(module)) return entry->hostPath;
  for (const auto& [path, handle] : Dependencies())
    if (handle == module) return path;
  return {};
}

std::string HostPathOfAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return {};
  // The loader names the program by its argv[0], which may be relative.
  if (std::strcmp(info.dli_fname, program_invocation_name) == 0) return ProgramPath();
  std::error_code error;
  const fs::path canonical = fs::canonical(info.dli_fname, error);
  return error ? std::string() : canonical.string();
}

std::string LastModuleLoadError() { return LoadError(); }

void SetModuleLifecycle(ModuleLifecycle lifecycle) { Lifecycle() = lifecycle; }

bool ModuleLoading() { return LoadingFlag(); }

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) && info.dli_fname) {
    std::error_code error;
    const std::string path = fs::weakly_canonical(info.dli_fname, error).string();
    for (const auto& module : Modules())
      if (module.hostPath == path) return reinterpret_cast<HMODULE>(module.handle);
  }
  return GetModuleHandle(nullptr);
}

}  // namespace plat
