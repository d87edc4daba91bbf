#pragma once
// Files and folders by Windows path (drives mapped as platform/win/drives.h
// says; names found without regard to case). Failures return the documented
// value and set the last error. Share modes are accepted but not enforced: the
// machine has one process touching its files at a time.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/file_save.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/filetime.h"
#include "platform/win/handles.h"
#include "platform/win/paths.h"
#include "platform/win/whole_file.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// INVALID_HANDLE_VALUE on failure. CREATE_ALWAYS and OPEN_ALWAYS on an
// existing file succeed with the last error ERROR_ALREADY_EXISTS; CREATE_NEW
// on one fails with ERROR_FILE_EXISTS; a folder cannot be opened
// (ERROR_ACCESS_DENIED). Close with CloseHandle.
PLATFORM_API HANDLE CreateFile(const char* path, DWORD access, DWORD share, void* security, DWORD disposition,
                               DWORD flags, HANDLE templateFile);
// At the end of the file: TRUE with 0 bytes read.
PLATFORM_API BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void* overlapped);
PLATFORM_API BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void* overlapped);
PLATFORM_API DWORD GetFileSize(HANDLE file, DWORD* high);
PLATFORM_API DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
// Times in UTC; the creation time is the time of the last status change.
PLATFORM_API BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);

PLATFORM_API DWORD GetFileAttributes(const char* path);
PLATFORM_API BOOL PathFileExists(const char* path);
PLATFORM_API BOOL PathIsDirectory(const char* path);
PLATFORM_API BOOL DeleteFile(const char* path);
// ERROR_ALREADY_EXISTS when it exists, ERROR_PATH_NOT_FOUND when the parent
// folder is missing.
PLATFORM_API BOOL CreateDirectory(const char* path, void* security);
PLATFORM_API BOOL RemoveDirectory(const char* path);
// Without MOVEFILE_REPLACE_EXISTING an existing target fails with
// ERROR_ALREADY_EXISTS; with it the target is replaced in one step.
PLATFORM_API BOOL MoveFileEx(const char* from, const char* to, DWORD flags);
PLATFORM_API BOOL CopyFile(const char* from, const char* to, BOOL failIfExists);

namespace plat {

// The whole content of a regular file, at most `limit` bytes (whole_file.h);
// false with the last error set: ERROR_BAD_FILE_TYPE for a device or pipe,
// which is never read, ERROR_FILE_TOO_LARGE past the limit.
PLATFORM_API bool ReadWholeFile(const char* path, std::vector<BYTE>& data,
                                std::size_t limit = kMaxWholeFileBytes);
// Writes a whole file as plat::SaveWholeFile does (platform/core/file_save.h):
// through a link to its target, keeping the target's mode, by a temporary file
// in the same folder that then replaces it, so readers never see it half
// written. A read-only target, or one that is no regular file, is refused with
// ERROR_ACCESS_DENIED. False with the last error set.
PLATFORM_API bool WriteWholeFile(const char* path, const void* data, std::size_t size);
// Sets the last error from a save of `hostPath` as WriteWholeFile reports it;
// true when the step succeeded.
PLATFORM_API bool ReportSave(const SaveResult& saved, const std::string& hostPath);
// The whole content of a file; throws plat::FileError when it cannot be read.
PLATFORM_API std::vector<BYTE> LoadFile(const char* path);
// The file's last modification time (UTC); false with the last error set.
PLATFORM_API bool GetFileModificationTime(const char* path, FILETIME& time);

// A test's full disk or broken device, for the failure paths of callers: from
// now on every write of file content (WriteFile, WriteWholeFile) fails with
// `code` after its file was opened and before a byte is written, until
// cleared or the machine is reset. WriteWholeFile then leaves the old file as
// it was. ERROR_SUCCESS clears it.
PLATFORM_API void SetFileWriteFailure(DWORD code);
// The code set by SetFileWriteFailure (ERROR_SUCCESS when none), for platform
// code that writes files by other means.
PLATFORM_API DWORD FileWriteFailure();

}  // namespace plat
