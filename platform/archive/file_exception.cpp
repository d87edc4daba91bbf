// The user-facing texts of file exceptions, worded as the class library words
// them, with "%1" standing for the file.
#include <string>

#include "platform/archive/archive.h"
#include "platform/core/errors.h"

namespace {

constexpr const char* kUnnamedFile = "an unnamed file";
constexpr const char* kFilePlaceholder = "%1";

const char* CauseText(int cause) {
  switch (cause) {
    case CFileException::fileNotFound: return "%1 was not found.";
    case CFileException::badPath: return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles: return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to %1 was denied.";
    case CFileException::invalidFile: return "An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir: return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull: return "%1 could not be created because the directory is full.";
    case CFileException::badSeek: return "Seek failed on %1";
    case CFileException::hardIO: return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation: return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation: return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull: return "Disk full while accessing %1.";
    case CFileException::endOfFile: return "An attempt was made to access %1 past its end.";
    default: return "An unknown error occurred while accessing %1.";
  }
}

}  // namespace

BOOL CFileException::GetErrorMessage(std::string& text) const {
  text = CauseText(m_cause);
  const std::size_t at = text.find(kFilePlaceholder);
  text.replace(at, std::char_traits<char>::length(kFilePlaceholder),
               m_strFileName.empty() ? kUnnamedFile : m_strFileName);
  return TRUE;
}

int CFileException::ReportError(UINT type, UINT helpId) const {
  std::string text;
  GetErrorMessage(text);
  return AfxMessageBox(text.c_str(), type, helpId);
}

int CFileException::OsErrorToException(LONG osError) {
  switch (static_cast<DWORD>(osError)) {
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_WRITE_FAULT: return hardIO;
    default: return genericException;
  }
}
