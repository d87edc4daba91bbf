#include "platform/win/shell_execute.h"

#include "platform/core/machine.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace {

// What the real shell returns for a started request: any value above 32.
constexpr std::intptr_t kStarted = 42;

std::vector<plat::ShellRequest>& Requests() {
  static std::vector<plat::ShellRequest> requests;
  return requests;
}

const bool kShellExecuteRegistered = [] {
  plat::RegisterResetHook([](const plat::MachineOptions&) { Requests().clear(); });
  return true;
}();

bool IsUrl(const std::string& file) {
  return file.find("://") != std::string::npos || file.rfind("mailto:", 0) == 0;
}

// A drive or a folder in it: the shell looks the file up; a bare name is left
// to the search path, which we take as finding it.
bool IsPath(const std::string& file) {
  return file.find('\\') != std::string::npos || (file.size() >= 2 && file[1] == ':');
}

bool PathExists(const std::string& path) {
  const DWORD error = GetLastError();
  const bool exists = GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  SetLastError(error);
  return exists;
}

std::intptr_t Outcome(const plat::ShellRequest& request) {
  if (!request.directory.empty() && !PathExists(request.directory)) return SE_ERR_PNF;
  if (request.file.empty()) return SE_ERR_FNF;
  if (IsUrl(request.file) || !IsPath(request.file)) return kStarted;
  return PathExists(request.file) ? kStarted : SE_ERR_FNF;
}

}  // namespace

HINSTANCE ShellExecute(HWND, const char* verb, const char* file, const char* parameters,
                       const char* directory, int show) {
  plat::ShellRequest request{verb ? verb : "", file ? file : "", parameters ? parameters : "",
                             directory ? directory : "", show, 0};
  request.result = Outcome(request);
  Requests().push_back(request);
  return reinterpret_cast<HINSTANCE>(request.result);
}

namespace plat {

const std::vector<ShellRequest>& ShellRequests() { return Requests(); }

}  // namespace plat
