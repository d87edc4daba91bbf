#pragma once
// The class library's buffered text file. In text mode (the default, or
// CFile::typeText) WriteString writes each LF as CR LF, so a text that already
// holds CR LF lands as CR CR LF, and ReadString gives a line without its
// CR LF (a CR not followed by LF stays). CFile::typeBinary writes and reads
// bytes as they are; ReadString then drops only the LF. Failures throw
// CFileException with the Win32 code, except Open, which reports them.
#include <string>

#include "platform/archive/archive.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/file_status.h"

class PLATFORM_API CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  // Opens at once; throws CFileException when it cannot.
  CStdioFile(const char* fileName, UINT openFlags);
  ~CStdioFile();
  CStdioFile(const CStdioFile&) = delete;
  CStdioFile& operator=(const CStdioFile&) = delete;

  // FALSE when the file cannot be opened, with `error` (when given) filled.
  // modeCreate empties an existing file unless modeNoTruncate is given.
  BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
  void WriteString(const char* text);
  // The next line; FALSE at the end of the file.
  BOOL ReadString(std::string& line);
  void Close();

 private:
  CFileException Failure(DWORD error) const;
  // More bytes into the read buffer; false at the end of the file.
  bool Fill();

  HANDLE file_ = nullptr;
  std::string name_;
  bool text_ = true;
  std::string buffer_;
  std::size_t readPos_ = 0;
};
