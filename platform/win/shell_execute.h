#pragma once
// Opening a document or program through the shell. Nothing is started on the
// simulated desktop: each request is recorded, so tests can see what the user
// would have had opened.
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

// Results of ShellExecute at or below 32 are errors.
inline constexpr std::intptr_t SE_ERR_FNF = 2;
inline constexpr std::intptr_t SE_ERR_PNF = 3;
inline constexpr std::intptr_t kShellExecuteSuccessLimit = 32;

// Records the request. A value above 32 on success; SE_ERR_FNF for a file that
// does not exist (a path that names no file; URLs and bare program names are
// taken as found), SE_ERR_PNF for a start folder that does not exist.
PLATFORM_API HINSTANCE ShellExecute(HWND owner, const char* verb, const char* file,
                                    const char* parameters, const char* directory, int show);

namespace plat {

struct PLATFORM_API ShellRequest {
  std::string verb;  // empty for the default verb (a null verb)
  std::string file;
  std::string parameters;
  std::string directory;
  int show = 0;
  std::intptr_t result = 0;
};

// Every request since the machine was reset, in order.
PLATFORM_API const std::vector<ShellRequest>& ShellRequests();

}  // namespace plat
