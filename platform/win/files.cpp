/*
 * Emulates Win32 file calls over POSIX. Each path is mapped by plat::HostPathFromWindows, and host
 * errno values are translated by ErrorOf into Win32 codes stored with SetLastError. Open files
 * live in a process-wide map from handle values to a descriptor and an access mask: CreateFile
 * adds entries, CloseFile (registered as a handle closer) removes one, and a machine reset closes
 * them all and clears any injected write failure. A test can set one injected failure code that
 * WriteFile and WriteWholeFile return before writing. Whole-file reads and saves are delegated to
 * ReadRegularFile and SaveWholeFile, whose statuses are mapped to last errors here.
 */
#include "platform/win/files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/file_save.h"
#include "platform/core/machine.h"
#include "platform/win/drives.h"
#include "platform/win/file_error.h"
#include "platform/win/format_message.h"
#include "platform/win/last_error.h"
#include "platform/win/whole_file.h"

namespace fs = std::filesystem;

namespace {

// Permission bits handed to open and mkdir; the host's umask may still clear some of them.
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kNewFolderMode = 0755;
// FILETIME counts 100 ns from 1601-01-01; the host counts seconds from 1970-01-01.
constexpr ULONGLONG kEpochDifferenceSeconds = 11644473600ull;
// A FILETIME tick is 100 ns, so a second holds 10,000,000 ticks and each tick is 100 nanoseconds.
constexpr ULONGLONG kTicksPerSecond = 10000000ull;
constexpr ULONGLONG kNanosecondsPerTick = 100;

// One open handle: the host descriptor and the GENERIC_READ/GENERIC_WRITE mask given to
// CreateFile, which ReadFile and WriteFile check before any host call.
struct OpenFile {
  int descriptor = -1;
  DWORD access = 0;
};

// A function-local static, so the map is built on first use even when the registration below runs
// during static initialisation.
std::map<HANDLE, OpenFile>& Files() {
  static std::map<HANDLE, OpenFile> files;
  return files;
}

// Returns false when the handle is not in the map; otherwise it closes the descriptor, ignoring
// close's result, and forgets the handle.
bool CloseFile(HANDLE handle) {
  auto it = Files().find(handle);
  if (it == Files().end()) return false;
  close(it->second.descriptor);
  Files().erase(it);
  return true;
}

// The failure a test asked every write to fail with, or ERROR_SUCCESS.
DWORD& InjectedWriteFailure() {
  static DWORD code = ERROR_SUCCESS;
  return code;
}

// Runs during static initialisation. It registers CloseFile and a reset hook that closes every
// open descriptor, empties the map and clears the injected write failure, so a reset machine
// starts with no open files.
const bool filesRegistered = [] {
  plat::RegisterHandleCloser(CloseFile);
  plat::RegisterResetHook([](const plat::MachineOptions&) {
    for (auto& [handle, file] : Files()) close(file.descriptor);
    Files().clear();
    InjectedWriteFailure() = ERROR_SUCCESS;
  });
  return true;
}();

// True for anything stat can reach, folders included; a stat failure for any reason counts as
// absent.
bool Exists(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0;
}

// The Win32 code of a host error on `host`: a missing file is
// ERROR_FILE_NOT_FOUND when its folder exists, else ERROR_PATH_NOT_FOUND.
DWORD ErrorOf(int error, const std::string& host) {
  switch (error) {
    // Example: for a missing file in an existing folder, stat of the parent succeeds and the
    // result is ERROR_FILE_NOT_FOUND. If the folder is missing too, the result is
    // ERROR_PATH_NOT_FOUND.
    case ENOENT: return Exists(fs::path(host).parent_path().string()) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EISDIR: case EBADF: case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC: return ERROR_DISK_FULL;
    case EIO: return ERROR_WRITE_FAULT;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // Any errno not listed falls back to ERROR_ACCESS_DENIED.
    default: return ERROR_ACCESS_DENIED;
  }
}

// Maps a Windows path; false with the last error set.
bool ToHost(const char* path, std::string& host) {
  // A null path is rejected here with ERROR_INVALID_PARAMETER before any mapping is tried.
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return plat::HostPathFromWindows(path, host);
}

// Sets the code and returns false, so each failure path is a single return. In BOOL functions
// false converts to FALSE, and DWORD functions use the comma form to return their own failure
// value after it.
bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// Reads errno when called, so it has to follow the failing host call directly, before anything
// else can change errno.
BOOL FailWithErrno(const std::string& host) {
  SetLastError(ErrorOf(errno, host));
  return FALSE;
}

// Returns null with ERROR_INVALID_HANDLE for an unknown handle. The pointer stays valid until that
// handle is erased, since std::map nodes do not move.
OpenFile* FindFile(HANDLE handle) {
  auto it = Files().find(handle);
  if (it != Files().end()) return &it->second;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// Example: GENERIC_READ|GENERIC_WRITE with OPEN_ALWAYS gives O_CLOEXEC|O_RDWR|O_CREAT. Access with
// neither bit opens read-only, and OPEN_EXISTING takes the default branch with no creation flag.
int OpenFlags(DWORD access, DWORD disposition) {
  int flags = O_CLOEXEC;
  const bool read = access & GENERIC_READ, write = access & GENERIC_WRITE;
  flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    default: return flags;
  }
}

// Example: tv_sec 0 and tv_nsec 500 give 11644473600 × 10000000 + 5 = 116444736000000005 ticks,
// which are then split into two halves.
FILETIME FromTimespec(const timespec& time) {
  const ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + kEpochDifferenceSeconds) * kTicksPerSecond +
                          static_cast<ULONGLONG>(time.tv_nsec) / kNanosecondsPerTick;
  return FileTimeFromUInt64(ticks);
}

}  // namespace

// Share mode, security, flags and template are ignored. The steps are: validate the disposition,
// refuse an existing folder, open, register the handle, then set the last error. The last error is
// set on success as well, so callers can read ERROR_ALREADY_EXISTS.
HANDLE CreateFile(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
  std::string host;
  if (!ToHost(path, host)) return INVALID_HANDLE_VALUE;
  // Only dispositions 1 to 5 (CREATE_NEW to TRUNCATE_EXISTING) are accepted, and truncation needs
  // write access.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  struct stat info;
  // Sampled before open, so existed describes the path before O_CREAT may create the file.
  const bool existed = stat(host.c_str(), &info) == 0;
  if (existed && S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  const int descriptor = open(host.c_str(), OpenFlags(access, disposition), kNewFileMode);
  if (descriptor < 0) {
    // EEXIST comes from CREATE_NEW's O_EXCL and is reported as ERROR_FILE_EXISTS, not the
    // ERROR_ALREADY_EXISTS that ErrorOf would give.
    SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorOf(errno, host));
    return INVALID_HANDLE_VALUE;
  }
  // The map owns the descriptor from here until CloseFile or a reset.
  HANDLE handle = plat::NewHandleValue();
  Files()[handle] = OpenFile{descriptor, access};
  const bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// Makes one read call, retried only when a signal interrupts it; it may return fewer bytes than
// asked and 0 at end of file. *read is zeroed first, so it is 0 on every failure path.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void*) {
  if (read) *read = 0;
  OpenFile* open = FindFile(file);
  if (!open) return FALSE;
  if (!(open->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
  ssize_t count;
  do count = ::read(open->descriptor, buffer, toRead);
  while (count < 0 && errno == EINTR);
  // Any other read error is reported as ERROR_ACCESS_DENIED rather than through ErrorOf.
  if (count < 0) return Fail(ERROR_ACCESS_DENIED);
  if (read) *read = static_cast<DWORD>(count);
  return TRUE;
}

// Writes all the bytes or fails: WriteAll gets the whole count, and *written becomes toWrite only
// on success, staying 0 otherwise. The injected failure is checked after the handle and access
// checks, so those errors still come first.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void*) {
  if (written) *written = 0;
  OpenFile* open = FindFile(file);
  if (!open) return FALSE;
  if (!(open->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
  if (InjectedWriteFailure() != ERROR_SUCCESS) return Fail(InjectedWriteFailure());
  // No path is known for a handle, so ErrorOf gets an empty one.
  if (!plat::WriteAll(open->descriptor, buffer, toWrite)) return Fail(ErrorOf(errno, ""));
  if (written) *written = toWrite;
  return TRUE;
}

// Splits the 64-bit size into halves. Example: a file of 5368709120 bytes sets *high to 1 and
// returns 1073741824.
DWORD GetFileSize(HANDLE file, DWORD* high) {
  OpenFile* open = FindFile(file);
  struct stat info;
  if (!open || fstat(open->descriptor, &info) != 0) return INVALID_FILE_SIZE;
  const auto size = static_cast<ULONGLONG>(info.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);  // a size whose low half is INVALID_FILE_SIZE is told apart by this
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

// With high given, distance and *high form one signed 64-bit offset; without it, distance is used
// alone. Example: *high = -1 (0xFFFFFFFF) with distance = -10 gives offset -10. The base is 0, the
// current position, or the end found by seeking there.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method) {
  OpenFile* open = FindFile(file);
  if (!open) return INVALID_SET_FILE_POINTER;
  const LONGLONG offset = high ? static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(*high)) << 32) |
                                                       static_cast<DWORD>(distance))
                               : distance;
  const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  if (method > FILE_END) return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  const off_t current = lseek(open->descriptor, 0, SEEK_CUR);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? current : lseek(open->descriptor, 0, SEEK_END);
  // A target before the start fails with ERROR_NEGATIVE_SEEK. The descriptor is first put back
  // where it was, because finding the end above may have moved it.
  if (base + offset < 0) {
    lseek(open->descriptor, current, SEEK_SET);
    return Fail(ERROR_NEGATIVE_SEEK), INVALID_SET_FILE_POINTER;
  }
  // Seeks absolutely to base + offset and returns the position split into halves like GetFileSize.
  // ERROR_SUCCESS is set so that a low half of 0xFFFFFFFF is not taken for failure.
  const auto position = static_cast<ULONGLONG>(lseek(open->descriptor, base + offset, SEEK_SET));
  if (high) *high = static_cast<LONG>(position >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(position & 0xFFFFFFFFu);
}

// The creation time is the status change time; null out-pointers are skipped.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write) {
  OpenFile* open = FindFile(file);
  struct stat info;
  if (!open) return FALSE;
  if (fstat(open->descriptor, &info) != 0) return Fail(ERROR_ACCESS_DENIED);
  if (creation) *creation = FromTimespec(info.st_ctim);
  if (access) *access = FromTimespec(info.st_atim);
  if (write) *write = FromTimespec(info.st_mtim);
  return TRUE;
}

// Produces DIRECTORY for a folder or ARCHIVE for anything else, plus READONLY when the owner lacks
// write permission. Example: a file with mode 0444 gives ARCHIVE|READONLY.
DWORD GetFileAttributes(const char* path) {
  std::string host;
  struct stat info;
  if (!ToHost(path, host)) return INVALID_FILE_ATTRIBUTES;
  if (stat(host.c_str(), &info) != 0) return FailWithErrno(host), INVALID_FILE_ATTRIBUTES;
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

// Folders count as existing; any failure, a bad path included, reads as FALSE.
BOOL PathFileExists(const char* path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE; }

BOOL PathIsDirectory(const char* path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

// A folder is refused with ERROR_ACCESS_DENIED before unlink is tried.
BOOL DeleteFile(const char* path) {
  std::string host;
  if (!ToHost(path, host)) return FALSE;
  struct stat info;
  if (stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  return unlink(host.c_str()) == 0 ? TRUE : FailWithErrno(host);
}

BOOL CreateDirectory(const char* path, void*) {
  std::string host;
  if (!ToHost(path, host)) return FALSE;
  if (mkdir(host.c_str(), kNewFolderMode) == 0) return TRUE;
  // ENOENT here means a missing parent, so it maps straight to ERROR_PATH_NOT_FOUND; EEXIST
  // becomes ERROR_ALREADY_EXISTS through ErrorOf.
  return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorOf(errno, host));
}

BOOL RemoveDirectory(const char* path) {
  std::string host;
  if (!ToHost(path, host)) return FALSE;
  if (rmdir(host.c_str()) == 0) return TRUE;
  // Removing something that is not a folder gives ERROR_DIRECTORY; a non-empty folder gives
  // ERROR_DIR_NOT_EMPTY through ErrorOf.
  return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorOf(errno, host));
}

// The source must exist. Across devices (EXDEV), a file is copied and its source removed only with
// MOVEFILE_COPY_ALLOWED, and a folder is never copied. MOVEFILE_WRITE_THROUGH has no effect.
BOOL MoveFileEx(const char* from, const char* to, DWORD flags) {
  std::string source, target;
  if (!to) return Fail(ERROR_INVALID_PARAMETER);  // deletion at restart: no restarts here
  if (!ToHost(from, source) || !ToHost(to, target)) return FALSE;
  struct stat info;
  if (stat(source.c_str(), &info) != 0) return FailWithErrno(source);
  struct stat targetInfo;
  // Paths are compared as fs::path values, so only an identical spelling counts as a move onto
  // itself and skips the target checks.
  if (stat(target.c_str(), &targetInfo) == 0 && fs::path(source) != fs::path(target)) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(targetInfo.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  if (std::rename(source.c_str(), target.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return FailWithErrno(target);
  if (!(flags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(info.st_mode)) return Fail(ERROR_NOT_SAME_DEVICE);
  std::error_code error;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
  if (error) return Fail(ErrorOf(error.value(), target));
  fs::remove(source, error);
  return TRUE;
}

// A folder source is refused. With failIfExists, an existing target of any kind gives
// ERROR_FILE_EXISTS; otherwise the target is overwritten. copy_file's error value is passed to
// ErrorOf as an errno value.
BOOL CopyFile(const char* from, const char* to, BOOL failIfExists) {
  std::string source, target;
  if (!ToHost(from, source) || !ToHost(to, target)) return FALSE;
  struct stat info;
  if (stat(source.c_str(), &info) != 0) return FailWithErrno(source);
  if (S_ISDIR(info.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (failIfExists && Exists(target)) return Fail(ERROR_FILE_EXISTS);
  std::error_code error;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
  return error ? Fail(ErrorOf(error.value(), target)) : TRUE;
}

namespace plat {

// data is cleared first, so it is empty on every failure; on success the last error is set to
// ERROR_SUCCESS.
bool ReadWholeFile(const char* path, std::vector<BYTE>& data, std::size_t limit) {
  data.clear();
  std::string host;
  if (!ToHost(path, host)) return false;
  int error = 0;
  switch (ReadRegularFile(host, data, limit, &error)) {
    case WholeFileStatus::Ok: return Fail(ERROR_SUCCESS), true;
    // A folder cannot be opened, as CreateFile says.
    case WholeFileStatus::CannotOpen: return Fail(error == EISDIR ? ERROR_ACCESS_DENIED : ErrorOf(error, host));
    case WholeFileStatus::NotRegular: return Fail(ERROR_BAD_FILE_TYPE);
    case WholeFileStatus::TooLarge: return Fail(ERROR_FILE_TOO_LARGE);
    case WholeFileStatus::ReadFailed: return Fail(ErrorOf(error, host));
  }
  // Reached only for a status outside the cases above, and the last error is left as it was.
  return false;
}

// The injected failure is checked after the path is mapped and before SaveWholeFile runs, so
// nothing on disk changes.
bool WriteWholeFile(const char* path, const void* data, std::size_t size) {
  std::string host;
  if (!ToHost(path, host)) return false;
  if (const DWORD injected = InjectedWriteFailure(); injected != ERROR_SUCCESS) return Fail(injected);
  return ReportSave(SaveWholeFile(host, data, size), host);
}

// Saved sets ERROR_SUCCESS, and both refusals give ERROR_ACCESS_DENIED. A host failure with ENOENT
// gives ERROR_PATH_NOT_FOUND, and other errno values go through ErrorOf.
bool ReportSave(const SaveResult& saved, const std::string& hostPath) {
  switch (saved.status) {
    case SaveStatus::Saved: SetLastError(ERROR_SUCCESS); return true;
    case SaveStatus::NotRegularFile: case SaveStatus::ReadOnly: return Fail(ERROR_ACCESS_DENIED);
    case SaveStatus::Failed: break;
  }
  return Fail(saved.error == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorOf(saved.error, hostPath));
}

void SetFileWriteFailure(DWORD code) { InjectedWriteFailure() = code; }

DWORD FileWriteFailure() { return InjectedWriteFailure(); }

// Reads with the default size limit. The FileError carries the last error ReadWholeFile set, plus
// the path, which is empty when null.
std::vector<BYTE> LoadFile(const char* path) {
  std::vector<BYTE> data;
  if (!ReadWholeFile(path, data)) throw FileError(GetLastError(), path ? path : "");
  return data;
}

// Keeps full sub-second precision, unlike CFile::GetStatus, which keeps whole seconds.
bool GetFileModificationTime(const char* path, FILETIME& time) {
  std::string host;
  struct stat info;
  if (!ToHost(path, host)) return false;
  if (stat(host.c_str(), &info) != 0) return FailWithErrno(host);
  time = FromTimespec(info.st_mtim);
  return true;
}

// The message reads path, colon and the system text for code; an unknown code leaves nothing after
// the colon.
FileError::FileError(DWORD code, const std::string& path)
    : std::runtime_error(path + ": " + SystemMessage(code)), code_(code), path_(path) {}

FileError::~FileError() = default;

}  // namespace plat
