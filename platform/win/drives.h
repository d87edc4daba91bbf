#pragma once
// Drive letters of the machine, mapped to host folders as Wine maps them:
// "Z:" is the host's "/", "C:" is the machine's own folder
// (plat::CDriveFolder()); other letters and UNC shares are not mapped. The
// current directory is kept as a Windows path.
#include <string>
#include <string_view>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

// The absolute form of a path: relative paths are taken from the current
// directory ("X:rel" from the current directory when it is on X:, else from
// X:\), "." and ".." are resolved, '/' becomes '\'. Returns the length without
// terminator, or, when the buffer is too small, the size needed with the
// terminator. filePart (optional) points at the last component in the buffer.
PLATFORM_API DWORD GetFullPathName(const char* path, DWORD bufferLength, char* buffer, char** filePart);
// Same size protocol as GetFullPathName.
PLATFORM_API DWORD GetCurrentDirectory(DWORD bufferLength, char* buffer);
// The folder must exist (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, or
// ERROR_DIRECTORY for a file).
PLATFORM_API BOOL SetCurrentDirectory(const char* path);

namespace plat {

// The absolute Windows form of a path (GetFullPathName as a string).
PLATFORM_API std::string FullWindowsPath(std::string_view path);

// The host path of a Windows path (absolute or relative). Existing components
// are matched without regard to case, as Windows would find them; missing ones
// are kept as written. False, with the last error set, for a path on an
// unmapped drive (ERROR_PATH_NOT_FOUND), a UNC path (ERROR_BAD_NETPATH) or an
// empty path (ERROR_PATH_NOT_FOUND).
PLATFORM_API bool HostPathFromWindows(std::string_view windowsPath, std::string& hostPath);

// The Windows path of a host path: "C:\..." below the machine's folder,
// "Z:\..." elsewhere. A relative host path is taken from the host's working
// directory.
PLATFORM_API std::string WindowsPathFromHost(std::string_view hostPath);

}  // namespace plat
