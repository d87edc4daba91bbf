#pragma once
// Archives: the little-endian stream in which the system persists font maps,
// font map files, option templates and the table model, read and written the
// way the class library's archive does it.
//
// Encodings (all little-endian):
//   int32 / uint32   4 bytes;  BYTE 1 byte;  WORD 2 bytes;  double 8 bytes (IEEE-754).
//   string           length prefix, then the bytes without terminator:
//                      length < 0xFF          1 byte
//                      length < 0xFFFE        0xFF, WORD length
//                      otherwise              0xFF, WORD 0xFFFF, DWORD length
//                    Writers always write this narrow (UTF-8) form. Readers also
//                    accept the UTF-16 form: 0xFF, WORD 0xFFFE, then a prefix of
//                    the kind above counting UTF-16 units, then the units; the
//                    text is handed back as UTF-8.
//   element count    WORD when below 0xFFFF, otherwise WORD 0xFFFF then DWORD.
//
// A loading archive raises CArchiveException when the stream ends early, and
// refuses a string length or element count larger than the bytes left before
// anything is allocated. An archive over a file raises CFileException when the
// file cannot be opened, read or written.
#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/export.h"
#include "platform/win/msgbox.h"
#include "platform/core/wintypes.h"

// Format faults of an archive stream. Cause values are the class library's.
class PLATFORM_API CArchiveException : public std::exception {
 public:
  enum {
    none = 0,
    genericException = 1,
    readOnly = 2,
    endOfFile = 3,
    writeOnly = 4,
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };
  CArchiveException(int cause, std::string fileName, std::string detail);
  const char* what() const noexcept override;

  // The text the user is shown for the cause, naming the file ("an unnamed
  // file" for memory): "Attempted to read past the end of C:\a.opt while
  // loading.".
  BOOL GetErrorMessage(std::string& text) const;
  // Shows that text in the class library's message box; the button pressed.
  int ReportError(UINT type = MB_OK, UINT helpId = 0) const;

  int m_cause;
  std::string m_strFileName;  // Windows path of the file; empty for memory

 private:
  std::string message_;
};

// A file behind an archive could not be opened, read or written. Cause values
// are the class library's; m_lOsError is the Win32 error code.
class PLATFORM_API CFileException : public std::exception {
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };
  // `detail` says more in what() (why a file was refused).
  CFileException(int cause, LONG osError, std::string fileName, const std::string& detail = {});
  const char* what() const noexcept override;

  // The cause for a Win32 error code (genericException for codes it does not
  // know).
  static int OsErrorToException(LONG osError);

  // The class library's text for the cause, naming the file ("an unnamed
  // file" when there is none): "Access to C:\a.gfm was denied.".
  BOOL GetErrorMessage(std::string& text) const;
  // Shows that text in the class library's message box; the button pressed.
  int ReportError(UINT type = MB_OK, UINT helpId = 0) const;

  int m_cause;
  LONG m_lOsError;
  std::string m_strFileName;

 private:
  std::string message_;
};

// The whole regular file at a Windows path (the machine's drive mapping),
// within plat::kMaxWholeFileBytes. Throws CFileException as opening it would;
// a device, pipe or socket is refused (accessDenied, ERROR_BAD_FILE_TYPE)
// before a byte is read, a larger file too (ERROR_FILE_TOO_LARGE).
PLATFORM_API std::vector<BYTE> LoadWholeFile(const std::string& windowsPath);

class PLATFORM_API CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1 };

  // Over memory. Loading reads `buffer` from its start; storing appends to it.
  // The vector must outlive the archive.
  CArchive(std::vector<BYTE>& buffer, UINT mode);
  // Loading from bytes the caller keeps alive (a stored attribute, a decoded text).
  explicit CArchive(std::span<const BYTE> bytes);
  // Over the file at a Windows path (the machine's drive mapping): loading
  // reads the whole file when opened. Storing checks at once that the file
  // can be written, and leaves an old one as it is until Flush or Close
  // replaces it in one step with everything stored so far (through a
  // temporary file, plat::WriteWholeFile): a failed write keeps the old file.
  // Throws CFileException when the file cannot be opened, read or created.
  CArchive(const std::string& windowsPath, UINT mode);

  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  // Ends the archive. A storing archive over a file that was not closed
  // writes nothing more: a writer stopped half-way (by an exception) must not
  // replace the old file, and a write failure could not be reported from
  // here. Every writer calls Close() and reports what it throws.
  ~CArchive();

  BOOL IsLoading() const;
  BOOL IsStoring() const;

  CArchive& operator<<(LONG value);   // int, LONG
  CArchive& operator<<(DWORD value);  // DWORD, UINT
  CArchive& operator<<(BYTE value);
  CArchive& operator<<(WORD value);
  CArchive& operator<<(double value);
  CArchive& operator<<(std::string_view text);  // narrow form, see above
  CArchive& operator<<(const char* text) { return *this << std::string_view(text); }
  // Types the class library writes in other widths: refused rather than
  // silently promoted to a 4- or 8-byte item.
  CArchive& operator<<(bool) = delete;
  CArchive& operator<<(char) = delete;
  CArchive& operator<<(signed char) = delete;
  CArchive& operator<<(short) = delete;
  CArchive& operator<<(wchar_t) = delete;
  CArchive& operator<<(char16_t) = delete;
  CArchive& operator<<(float) = delete;

  CArchive& operator>>(LONG& value);
  CArchive& operator>>(DWORD& value);
  CArchive& operator>>(BYTE& value);
  CArchive& operator>>(WORD& value);
  CArchive& operator>>(double& value);
  CArchive& operator>>(std::string& text);  // narrow or UTF-16 form

  // Element counts of arrays (the table model's arrays).
  void WriteCount(std::size_t count);
  std::size_t ReadCount();

  // Bytes not yet read by a loading archive (0 when storing). Callers check a
  // count of their own (an int32 count) against it before they allocate.
  std::size_t BytesLeft() const;

  // Storing over a file: the file's content becomes everything stored so
  // far. Throws CFileException.
  void Flush();
  // Flushes (storing) and ends the archive; later reads or writes raise
  // CArchiveException(genericException). Closing twice does nothing.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
