/*
 * Keeps the simulated machine's current directory as a Windows path and translates between Windows
 * and host paths. Absolute resolves relative, drive-relative and rooted paths against that
 * directory before CanonicalWindowsPath finishes them, and HostPathFromWindows maps the drive
 * letter to a host folder and walks the components, matching case against entries that exist.
 * GetFullPathName and GetCurrentDirectory share the Windows buffer-size convention through
 * CopyWithSizeProtocol. A machine reset hook puts the current directory back to C:\.
 */
#include "platform/win/drives.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/core/textconv.h"
#include "platform/win/last_error.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr char kHostRootDrive = 'z';
constexpr char kMachineDrive = 'c';
using plat::detail::HasDrive;
using plat::detail::kDriveLength;

// A function-local static, created on first use, so the reset hook and the exported calls share
// one value.
std::string& CurrentDirectory() {
  static std::string current = "C:\\";
  return current;
}

const bool drivesRegistered = [] {
  // A fresh machine starts in the root of its own drive, never in the host's
  // working folder: relative writes (a crash dump without an installation
  // folder) must stay inside the simulated machine.
  plat::RegisterResetHook([](const plat::MachineOptions&) { CurrentDirectory() = "C:\\"; });
  return true;
}();

// Joins a relative path onto the current directory as Windows does.
std::string Absolute(std::string_view path) {
  const std::string& current = CurrentDirectory();
  // Two leading slashes of either kind mark a UNC path, which is returned untouched.
  if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'))
    return std::string(path);  // UNC
  if (HasDrive(path)) {
    // "X:\..." is already absolute. "X:rel" joins the current directory when that is on X,
    // compared without case, else X:\: with current "C:\a", "c:b" gives "C:\a\b" and "D:b" gives
    // "D:\b".
    if (path.size() > kDriveLength && (path[2] == '\\' || path[2] == '/')) return std::string(path);
    const std::string_view rest = path.substr(kDriveLength);
    if (plat::EqualsNoCase(path.substr(0, 1), std::string_view(current).substr(0, 1)))
      return current + "\\" + std::string(rest);
    return std::string(path.substr(0, kDriveLength)) + "\\" + std::string(rest);
  }
  // A rooted path without a drive takes only the current drive, so "\x" with current "C:\a" gives
  // "C:\x".
  if (!path.empty() && (path[0] == '\\' || path[0] == '/'))
    return current.substr(0, plat::WindowsRootLength(current) >= kDriveLength ? kDriveLength : 0) +
           std::string(path);
  return current + "\\" + std::string(path);
}

// Host folder of a drive letter, or empty when the letter is not mapped.
std::string DriveFolder(char letter) {
  // Letters are compared in lower case, so "Z:" and "z:" both reach the host root.
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower == kHostRootDrive) return "/";
  if (lower == kMachineDrive) return plat::CDriveFolder();
  return {};
}

bool EntryExists(const std::string& path) {
  struct stat info;
  // lstat does not follow a final symbolic link, so a dangling link still counts as an existing
  // entry.
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name matches `name` without regard to case.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  // Returns name unchanged when the folder cannot be read or nothing matches; otherwise the first
  // case-insensitive match the iterator meets wins.
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (plat::EqualsNoCase(it->path().filename().string(), name)) return it->path().filename().string();
  return name;
}

DWORD CopyWithSizeProtocol(const std::string& text, DWORD bufferLength, char* buffer) {
  // Room for the text and its terminator is needed; otherwise the size needed including the
  // terminator is returned. A 5-character path needs bufferLength 6, and then 5 is returned.
  if (!buffer || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace

namespace plat {

std::string FullWindowsPath(std::string_view path) { return CanonicalWindowsPath(Absolute(path)); }

bool HostPathFromWindows(std::string_view windowsPath, std::string& hostPath) {
  if (windowsPath.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const std::string full = FullWindowsPath(windowsPath);
  if (!HasDrive(full)) {
    SetLastError(ERROR_BAD_NETPATH);
    return false;
  }
  std::string host = DriveFolder(full[0]);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  // Once a component is missing, later ones are appended as written with no case lookup, since a
  // folder that does not exist has no entries to match.
  bool found = true;  // while every component so far exists
  // Starts just past the drive letter, its colon and the separator after them.
  std::size_t start = kDriveLength + 1;
  while (start < full.size()) {
    std::size_t end = full.find('\\', start);
    if (end == std::string::npos) end = full.size();
    std::string name = full.substr(start, end - start);
    if (found && !EntryExists(host + "/" + name)) name = FindNoCase(host, name);
    // Avoids a doubled slash after the host root "/".
    if (host.back() != '/') host += '/';
    host += name;
    found = found && EntryExists(host);
    start = end + 1;
  }
  hostPath = host;
  return true;
}

std::string WindowsPathFromHost(std::string_view hostPath) {
  std::error_code error;
  // Both paths are made absolute and lexically normalised, so ".." parts cannot make a path look
  // inside the C: folder when it is not.
  fs::path path = fs::absolute(fs::path(hostPath), error).lexically_normal();
  const fs::path drive = fs::absolute(fs::path(CDriveFolder()), error).lexically_normal();
  std::string text = path.string();
  const std::string root = drive.string();
  std::string result;
  // The prefix must end at a component boundary, so a host folder whose name only begins with the
  // C: folder's name maps to Z: instead.
  if (!root.empty() && text.compare(0, root.size(), root) == 0 &&
      (text.size() == root.size() || text[root.size()] == '/' || root.back() == '/')) {
    result = "C:\\" + text.substr(std::min(text.size(), root.size() + (root.back() == '/' ? 0 : 1)));
  } else {
    result = "Z:" + text;
  }
  for (char& c : result)
    if (c == '/') c = '\\';
  while (result.size() > 3 && result.back() == '\\') result.pop_back();
  return result;
}

}  // namespace plat

DWORD GetFullPathName(const char* path, DWORD bufferLength, char* buffer, char** filePart) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  const std::string full = plat::FullWindowsPath(path);
  const DWORD result = CopyWithSizeProtocol(full, bufferLength, buffer);
  // filePart is set only when the copy succeeded; a path ending in a backslash gives a null
  // filePart.
  if (filePart && result <= full.size()) {
    char* name = PathFindFileName(buffer);
    *filePart = (*name && name[std::strlen(name) - 1] != '\\') ? name : nullptr;
  }
  return result;
}

DWORD GetCurrentDirectory(DWORD bufferLength, char* buffer) {
  return CopyWithSizeProtocol(CurrentDirectory(), bufferLength, buffer);
}

BOOL SetCurrentDirectory(const char* path) {
  std::string host;
  if (!path || !plat::HostPathFromWindows(path, host)) {
    if (!path) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat info;
  if (stat(host.c_str(), &info) != 0) {
    // For a missing target the error depends on its parent: ERROR_FILE_NOT_FOUND when the parent
    // exists, ERROR_PATH_NOT_FOUND when it does not.
    SetLastError(stat(fs::path(host).parent_path().c_str(), &info) == 0 ? ERROR_FILE_NOT_FOUND
                                                                         : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (!S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // The stored form is the Windows path, not the host one, with trailing backslashes trimmed
  // except on a drive root such as "C:\".
  std::string full = plat::FullWindowsPath(path);
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  CurrentDirectory() = full;
  return TRUE;
}
