/*
 * Implements the buffered file over Win32 handles. Open maps the class library's mode flags to
 * CreateFile arguments. WriteString expands LF in text mode before a single WriteFile. ReadString
 * pulls 4096-byte chunks through Fill into buffer_ and cuts lines from readPos_. Open calls Close
 * first, so reopening drops the old handle and never reads bytes buffered from the previous file.
 */
#include "platform/win/stdio_file.h"

#include "platform/win/files.h"
#include "platform/win/handles.h"
#include "platform/win/last_error.h"

namespace {

constexpr DWORD kReadChunk = 4096;
constexpr UINT kAccessMask = CFile::modeWrite | CFile::modeReadWrite;

DWORD AccessOf(UINT flags) {
  // Only exactly one of the two access bits chooses write access; any other combination opens for
  // reading.
  switch (flags & kAccessMask) {
    case CFile::modeWrite: return GENERIC_WRITE;
    case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
  }
}

DWORD DispositionOf(UINT flags) {
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  // modeCreate alone gives CREATE_ALWAYS, which empties an existing file; with modeNoTruncate it
  // becomes OPEN_ALWAYS, which keeps the contents.
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

DWORD ShareOf(UINT flags) {
  // Every flag other than shareDenyWrite lets others both read and write.
  if (flags & CFile::shareDenyWrite) return FILE_SHARE_READ;
  return FILE_SHARE_READ | FILE_SHARE_WRITE;
}

}  // namespace

CStdioFile::CStdioFile(const char* fileName, UINT openFlags) {
  CFileException error(CFileException::none, 0, fileName ? fileName : "");
  if (!Open(fileName, openFlags, &error)) throw error;
}

CStdioFile::~CStdioFile() {
  if (file_) CloseHandle(file_);
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
  Close();
  name_ = fileName ? fileName : "";
  text_ = !(openFlags & typeBinary);
  HANDLE opened = CreateFile(name_.c_str(), AccessOf(openFlags), ShareOf(openFlags), nullptr,
                             DispositionOf(openFlags), 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    if (error) *error = Failure(GetLastError());
    return FALSE;
  }
  file_ = opened;
  return TRUE;
}

void CStdioFile::WriteString(const char* text) {
  if (!file_) throw Failure(ERROR_INVALID_HANDLE);
  std::string bytes;
  for (const char* c = text; c && *c; ++c) {
    if (*c == '\n' && text_) bytes += '\r';
    bytes += *c;
  }
  DWORD written = 0;
  if (!WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    throw Failure(GetLastError());
  }
}

bool CStdioFile::Fill() {
  char chunk[kReadChunk];
  DWORD read = 0;
  if (!ReadFile(file_, chunk, kReadChunk, &read, nullptr)) throw Failure(GetLastError());
  // The consumed bytes before readPos_ go first, so the buffer holds only unread data followed by
  // the new chunk.
  buffer_.erase(0, readPos_);
  readPos_ = 0;
  buffer_.append(chunk, read);
  // A successful read of zero bytes is the end of the file.
  return read > 0;
}

BOOL CStdioFile::ReadString(std::string& line) {
  if (!file_) throw Failure(ERROR_INVALID_HANDLE);
  std::size_t end;
  std::size_t searched = readPos_;  // the bytes before it hold no LF
  // Each pass searches only bytes not searched yet. Example: 10 bytes buffered, readPos_ 4, no LF
  // gives searched 6; after Fill those six bytes sit at 0..5, so the search resumes at the first
  // new byte.
  while ((end = buffer_.find('\n', searched)) == std::string::npos) {
    searched = buffer_.size() - readPos_;  // Fill moves the unread bytes to the front
    if (!Fill()) break;
  }
  if (end == std::string::npos) {
    if (readPos_ >= buffer_.size()) return FALSE;
    end = buffer_.size();  // a last line without LF
  }
  line.assign(buffer_, readPos_, end - readPos_);
  readPos_ = end + 1;
  // A CR is dropped only when an LF ended the line, so "ab\r\n" gives "ab", while a last line
  // "ab\r" keeps its CR.
  if (text_ && end < buffer_.size() && !line.empty() && line.back() == '\r') line.pop_back();
  return TRUE;
}

void CStdioFile::Close() {
  if (file_) CloseHandle(file_);
  file_ = nullptr;
  buffer_.clear();
  readPos_ = 0;
}

CFileException CStdioFile::Failure(DWORD error) const {
  const auto code = static_cast<LONG>(error);
  return CFileException(CFileException::OsErrorToException(code), code, name_);
}
