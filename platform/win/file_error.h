#pragma once
// The error the platform's throwing file helpers raise: the Win32 error code
// and the Windows path concerned. Marked for export so that every library can
// catch it.
#include <stdexcept>
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

namespace plat {

class PLATFORM_API FileError : public std::runtime_error {
 public:
  FileError(DWORD code, const std::string& path);
  ~FileError() override;
  DWORD code() const { return code_; }
  const std::string& path() const { return path_; }

 private:
  DWORD code_;
  std::string path_;
};

}  // namespace plat
