// The user-facing texts of file and archive exceptions, with "%1" standing
// for the file.
#include <string>

#include "platform/archive/archive.h"
#include "platform/core/errors.h"

namespace {

// Stands in for the file name when the exception carries none, as for an archive over memory.
constexpr const char* kUnnamedFile = "an unnamed file";
constexpr const char* kFilePlaceholder = "%1";

// Every pattern here holds exactly one "%1", which WithFile needs. Causes without a case of their
// own, such as none and genericException, get the unknown-error text.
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

// none and genericException share the default text. For example, a genericException from an
// archive over memory reads "An unexpected error occurred while accessing an unnamed file."
const char* ArchiveCauseMessage(int cause) {
  switch (cause) {
    case CArchiveException::readOnly: return "Attempted to write to %1 while it was open for reading.";
    case CArchiveException::endOfFile: return "Attempted to read past the end of %1 while loading.";
    case CArchiveException::writeOnly: return "Attempted to read from %1 while it was open for writing.";
    case CArchiveException::badIndex: return "%1 has a bad format.";
    case CArchiveException::badClass: return "%1 contains an unexpected object.";
    case CArchiveException::badSchema: return "%1 contains an incorrect version of an object.";
    default: return "An unexpected error occurred while accessing %1.";
  }
}

std::string WithFile(const char* pattern, const std::string& fileName) {
  std::string text = pattern;
  // The placeholder must be found. Every pattern of CauseText and ArchiveCauseMessage holds it,
  // and with npos, replace would throw std::out_of_range.
  const std::size_t at = text.find(kFilePlaceholder);
  // For example, fileNotFound with an empty m_strFileName gives "an unnamed file was not found.".
  text.replace(at, std::char_traits<char>::length(kFilePlaceholder), fileName.empty() ? kUnnamedFile : fileName);
  return text;
}

}  // namespace

// Always TRUE, because every cause, known or not, maps to some text.
BOOL CFileException::GetErrorMessage(std::string& text) const {
  text = WithFile(CauseText(m_cause), m_strFileName);
  return TRUE;
}

BOOL CArchiveException::GetErrorMessage(std::string& text) const {
  text = WithFile(ArchiveCauseMessage(m_cause), m_strFileName);
  return TRUE;
}

// The button AfxMessageBox returns is passed straight back to the caller.
int CArchiveException::ReportError(UINT type, UINT helpId) const {
  std::string text;
  GetErrorMessage(text);
  return AfxMessageBox(text.c_str(), type, helpId);
}

int CFileException::ReportError(UINT type, UINT helpId) const {
  std::string text;
  GetErrorMessage(text);
  return AfxMessageBox(text.c_str(), type, helpId);
}

// The cast makes a LONG holding a large Win32 code compare as the unsigned code. Only the listed
// codes get a specific cause; anything else, such as ERROR_CANTOPEN, gives genericException.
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
