/*
 * Fills a CFileStatus for a Windows path from the host's stat of the mapped path plus
 * GetFileAttributes. It returns FALSE before writing any field when the path cannot be mapped or
 * either lookup fails.
 */
#include "platform/win/file_status.h"

#include <sys/stat.h>

#include "platform/core/errors.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace {

// Keeps whole seconds only; tv_nsec is dropped, so two times within the same second compare equal.
CTime TimeOf(const timespec& time) { return CTime(static_cast<std::time_t>(time.tv_sec)); }

}  // namespace

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status) {
  std::string host;
  if (!fileName || !plat::HostPathFromWindows(fileName, host)) return FALSE;
  struct stat info;
  if (stat(host.c_str(), &info) != 0) return FALSE;
  const DWORD attributes = GetFileAttributes(fileName);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  status.m_ctime = TimeOf(info.st_ctim);
  status.m_mtime = TimeOf(info.st_mtim);
  status.m_atime = TimeOf(info.st_atim);
  // A folder reports size 0 whatever the host gives for it.
  status.m_size = S_ISDIR(info.st_mode) ? 0 : static_cast<ULONGLONG>(info.st_size);
  // Only the low byte of the attributes fits m_attribute.
  status.m_attribute = static_cast<BYTE>(attributes & 0xFF);
  status.m_szFullName = plat::FullWindowsPath(fileName);
  return TRUE;
}
