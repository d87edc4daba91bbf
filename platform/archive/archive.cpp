#include "platform/archive/archive.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/textconv.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/whole_file.h"

namespace {

// Length prefixes of strings and element counts.
constexpr BYTE kByteLengthEscape = 0xFF;
constexpr WORD kWideStringMarker = 0xFFFE;
constexpr WORD kWordLengthEscape = 0xFFFF;
constexpr std::size_t kWordLengthLimit = 0xFFFE;  // strings below it take a WORD
constexpr std::size_t kWordCountLimit = 0xFFFF;   // counts below it take a WORD
constexpr std::size_t kDwordLimit = std::numeric_limits<DWORD>::max();
constexpr std::size_t kUtf16UnitSize = 2;

constexpr mode_t kNewArchiveMode = 0644;

const char* ArchiveCauseText(int cause) {
  switch (cause) {
    case CArchiveException::genericException: return "archive error";
    case CArchiveException::readOnly: return "tried to write into an archive opened for loading";
    case CArchiveException::endOfFile: return "unexpected end of the archive";
    case CArchiveException::writeOnly: return "tried to read from an archive opened for storing";
    case CArchiveException::badIndex: return "unexpected archive format";
    case CArchiveException::badClass: return "unexpected object in the archive";
    case CArchiveException::badSchema: return "unsupported archive version";
    default: return "no archive error";
  }
}

const char* FileCauseText(int cause) {
  switch (cause) {
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "invalid path";
    case CFileException::accessDenied: return "access denied";
    case CFileException::hardIO: return "read or write failed";
    case CFileException::diskFull: return "disk full";
    default: return "file error";
  }
}

std::string JoinMessage(const char* cause, const std::string& fileName, const std::string& detail) {
  std::string message = cause;
  if (!fileName.empty()) message += " (" + fileName + ")";
  if (!detail.empty()) message += ": " + detail;
  return message;
}

// The host file of a Windows path, by the machine's drive mapping.
std::string HostPathOf(const std::string& windowsPath) {
  std::string hostPath;
  if (!plat::HostPathFromWindows(windowsPath, hostPath)) {
    const DWORD error = GetLastError();
    throw CFileException(CFileException::badPath, static_cast<LONG>(error ? error : ERROR_PATH_NOT_FOUND),
                         windowsPath);
  }
  return hostPath;
}

// Windows tells a missing folder from a missing file.
CFileException OpenFailure(int error, const std::string& windowsPath, const std::string& hostPath) {
  switch (error) {
    case ENOENT:
      if (std::error_code ignored; !std::filesystem::is_directory(std::filesystem::path(hostPath).parent_path(), ignored))
        return {CFileException::badPath, ERROR_PATH_NOT_FOUND, windowsPath};
      return {CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, windowsPath};
    case ENOTDIR: return {CFileException::badPath, ERROR_PATH_NOT_FOUND, windowsPath};
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return {CFileException::accessDenied, ERROR_ACCESS_DENIED, windowsPath};
    default: return {CFileException::genericException, ERROR_CANTOPEN, windowsPath};
  }
}

// A failed whole-file write, from the Win32 code it left.
CFileException WriteFailure(DWORD error, const std::string& windowsPath) {
  const auto code = static_cast<LONG>(error);
  switch (error) {
    case ERROR_DISK_FULL: return {CFileException::diskFull, code, windowsPath};
    case ERROR_ACCESS_DENIED: return {CFileException::accessDenied, code, windowsPath};
    case ERROR_PATH_NOT_FOUND: return {CFileException::badPath, code, windowsPath};
    default: return {CFileException::hardIO, error ? code : static_cast<LONG>(ERROR_WRITE_FAULT), windowsPath};
  }
}

// Refuses at once a file that cannot be written (missing folder, a folder of
// that name, no rights), as opening it for storing does, without touching an
// old file: its content changes only when the whole new one is written.
void ProbeWritable(const std::string& windowsPath, const std::string& hostPath) {
  int descriptor = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewArchiveMode);
  const bool created = descriptor >= 0;
  if (!created && errno == EEXIST) descriptor = open(hostPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) throw OpenFailure(errno, windowsPath, hostPath);
  close(descriptor);
  if (created) unlink(hostPath.c_str());
}

}  // namespace

std::vector<BYTE> LoadWholeFile(const std::string& windowsPath) {
  const std::string hostPath = HostPathOf(windowsPath);
  std::vector<BYTE> bytes;
  int error = 0;
  switch (const plat::WholeFileStatus status = plat::ReadRegularFile(hostPath, bytes, plat::kMaxWholeFileBytes, &error)) {
    case plat::WholeFileStatus::Ok: return bytes;
    // A folder opens on the host but cannot be read; Windows refuses to open it.
    case plat::WholeFileStatus::CannotOpen: throw OpenFailure(error, windowsPath, hostPath);
    case plat::WholeFileStatus::NotRegular:
      throw CFileException(CFileException::accessDenied, ERROR_BAD_FILE_TYPE, windowsPath, plat::RefusalText(status));
    case plat::WholeFileStatus::TooLarge:
      throw CFileException(CFileException::genericException, ERROR_FILE_TOO_LARGE, windowsPath, plat::RefusalText(status));
    case plat::WholeFileStatus::ReadFailed: break;
  }
  throw OpenFailure(EIO, windowsPath, hostPath);
}

CArchiveException::CArchiveException(int cause, std::string fileName, std::string detail)
    : m_cause(cause), m_strFileName(std::move(fileName)),
      message_(JoinMessage(ArchiveCauseText(cause), m_strFileName, detail)) {}

const char* CArchiveException::what() const noexcept { return message_.c_str(); }

CFileException::CFileException(int cause, LONG osError, std::string fileName, const std::string& detail)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)),
      message_(JoinMessage(FileCauseText(cause), m_strFileName, detail)) {}

const char* CFileException::what() const noexcept { return message_.c_str(); }

struct CArchive::State {
  UINT mode = load;
  bool closed = false;
  std::string fileName;  // Windows path; empty over memory

  // Loading: the bytes and the read position.
  std::vector<BYTE> owned;
  std::span<const BYTE> input;
  std::size_t pos = 0;

  // Storing: over memory straight into the caller's vector; over a file into
  // `pending`, all of which Flush and Close write as the file's new content.
  std::vector<BYTE>* sink = nullptr;
  std::vector<BYTE> pending;
  bool overFile = false;

  [[noreturn]] void Fail(int cause, const std::string& detail) const {
    throw CArchiveException(cause, fileName, detail);
  }

  void CheckOpen(UINT wanted) const {
    if (closed) Fail(CArchiveException::genericException, "the archive is closed");
    if (mode != wanted) Fail(wanted == store ? CArchiveException::readOnly : CArchiveException::writeOnly, {});
  }

  std::vector<BYTE>& Out() {
    CheckOpen(store);
    return sink ? *sink : pending;
  }

  std::size_t Left() const { return input.size() - pos; }

  // The next `size` bytes; raises endOfFile without moving when fewer are left.
  const BYTE* Take(std::size_t size) {
    CheckOpen(load);
    if (size > Left())
      Fail(CArchiveException::endOfFile,
           "needs " + std::to_string(size) + " bytes at offset " + std::to_string(pos) + ", " +
               std::to_string(Left()) + " left");
    const BYTE* at = input.data() + pos;
    pos += size;
    return at;
  }

  std::uint64_t ReadLittleEndian(std::size_t size) {
    const BYTE* bytes = Take(size);
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
  }

  void WriteLittleEndian(std::uint64_t value, std::size_t size) {
    std::vector<BYTE>& out = Out();
    for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
  }

  // A string's length prefix: one byte, or an escape and a WORD, or a further
  // escape and a DWORD. A WORD marker in front of the prefix announces UTF-16.
  std::size_t ReadStringLength(bool& wide) {
    wide = false;
    std::size_t length = ReadLittleEndian(sizeof(BYTE));
    if (length < kByteLengthEscape) return length;
    length = ReadLittleEndian(sizeof(WORD));
    if (length == kWideStringMarker) {
      wide = true;
      length = ReadLittleEndian(sizeof(BYTE));
      if (length < kByteLengthEscape) return length;
      length = ReadLittleEndian(sizeof(WORD));
    }
    if (length < kWordLengthEscape) return length;
    return ReadLittleEndian(sizeof(DWORD));
  }

  // The whole stream so far replaces the file in one step, so a failed
  // write leaves the old file as it was.
  void WritePending() const {
    if (!plat::WriteWholeFile(fileName.c_str(), pending.data(), pending.size()))
      throw WriteFailure(GetLastError(), fileName);
  }

  // Refuses a count of elements that the rest of the stream cannot hold.
  void RequireElements(std::size_t count) const {
    if (count > Left())
      Fail(CArchiveException::endOfFile, "count of " + std::to_string(count) + " at offset " +
                                             std::to_string(pos) + ", " + std::to_string(Left()) +
                                             " bytes left");
  }
};

CArchive::CArchive(std::vector<BYTE>& buffer, UINT mode) : state_(std::make_unique<State>()) {
  state_->mode = (mode & load) ? load : store;
  if (state_->mode == load)
    state_->input = buffer;
  else
    state_->sink = &buffer;
}

CArchive::CArchive(std::span<const BYTE> bytes) : state_(std::make_unique<State>()) {
  state_->input = bytes;
}

CArchive::CArchive(const std::string& windowsPath, UINT mode) : state_(std::make_unique<State>()) {
  state_->mode = (mode & load) ? load : store;
  state_->fileName = windowsPath;
  if (state_->mode == load) {
    state_->owned = LoadWholeFile(windowsPath);
    state_->input = state_->owned;
    return;
  }
  ProbeWritable(windowsPath, HostPathOf(windowsPath));
  state_->overFile = true;
}

CArchive::~CArchive() = default;

BOOL CArchive::IsLoading() const { return state_->mode == load ? TRUE : FALSE; }
BOOL CArchive::IsStoring() const { return state_->mode == store ? TRUE : FALSE; }

CArchive& CArchive::operator<<(LONG value) {
  state_->WriteLittleEndian(static_cast<DWORD>(value), sizeof(DWORD));
  return *this;
}

CArchive& CArchive::operator<<(DWORD value) {
  state_->WriteLittleEndian(value, sizeof(DWORD));
  return *this;
}

CArchive& CArchive::operator<<(BYTE value) {
  state_->WriteLittleEndian(value, sizeof(BYTE));
  return *this;
}

CArchive& CArchive::operator<<(WORD value) {
  state_->WriteLittleEndian(value, sizeof(WORD));
  return *this;
}

CArchive& CArchive::operator<<(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  state_->WriteLittleEndian(bits, sizeof bits);
  return *this;
}

CArchive& CArchive::operator<<(std::string_view text) {
  const std::size_t length = text.size();
  if (length > kDwordLimit) state_->Fail(CArchiveException::genericException, "string too long to archive");
  if (length < kByteLengthEscape) {
    *this << static_cast<BYTE>(length);
  } else if (length < kWordLengthLimit) {
    *this << kByteLengthEscape << static_cast<WORD>(length);
  } else {
    *this << kByteLengthEscape << kWordLengthEscape << static_cast<DWORD>(length);
  }
  std::vector<BYTE>& out = state_->Out();
  out.insert(out.end(), text.begin(), text.end());
  return *this;
}

CArchive& CArchive::operator>>(LONG& value) {
  value = static_cast<LONG>(static_cast<DWORD>(state_->ReadLittleEndian(sizeof(DWORD))));
  return *this;
}

CArchive& CArchive::operator>>(DWORD& value) {
  value = static_cast<DWORD>(state_->ReadLittleEndian(sizeof(DWORD)));
  return *this;
}

CArchive& CArchive::operator>>(BYTE& value) {
  value = static_cast<BYTE>(state_->ReadLittleEndian(sizeof(BYTE)));
  return *this;
}

CArchive& CArchive::operator>>(WORD& value) {
  value = static_cast<WORD>(state_->ReadLittleEndian(sizeof(WORD)));
  return *this;
}

CArchive& CArchive::operator>>(double& value) {
  const std::uint64_t bits = state_->ReadLittleEndian(sizeof bits);
  std::memcpy(&value, &bits, sizeof value);
  return *this;
}

CArchive& CArchive::operator>>(std::string& text) {
  bool wide = false;
  const std::size_t length = state_->ReadStringLength(wide);
  const std::size_t size = wide ? length * kUtf16UnitSize : length;
  // Taken before anything is allocated for the text: a lying length ends here.
  const BYTE* bytes = state_->Take(size);
  if (!wide) {
    text.assign(reinterpret_cast<const char*>(bytes), size);
    return *this;
  }
  std::u16string units(length, u'\0');
  for (std::size_t i = 0; i < length; ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  text = plat::Utf16ToUtf8(units);
  return *this;
}

void CArchive::WriteCount(std::size_t count) {
  if (count > kDwordLimit) state_->Fail(CArchiveException::genericException, "count too large to archive");
  if (count < kWordCountLimit) {
    *this << static_cast<WORD>(count);
  } else {
    *this << kWordLengthEscape << static_cast<DWORD>(count);
  }
}

std::size_t CArchive::ReadCount() {
  WORD wordCount = 0;
  *this >> wordCount;
  std::size_t count = wordCount;
  if (wordCount == kWordLengthEscape) {
    DWORD dwordCount = 0;
    *this >> dwordCount;
    count = dwordCount;
  }
  // Every element takes at least one byte.
  state_->RequireElements(count);
  return count;
}

std::size_t CArchive::BytesLeft() const {
  if (state_->closed || state_->mode != load) return 0;
  return state_->Left();
}

void CArchive::Flush() {
  if (!state_->closed && state_->overFile) state_->WritePending();
}

void CArchive::Close() {
  State& s = *state_;
  if (s.closed) return;
  // Closed before writing: a failed write is reported once, not retried by the destructor.
  s.closed = true;
  s.input = {};
  s.owned.clear();
  if (s.overFile) s.WritePending();
}
