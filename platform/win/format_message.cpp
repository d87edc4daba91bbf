/*
 * Provides FormatMessage for system messages only, looking ids up in a fixed table of texts, and
 * plat::SystemMessage for the same texts without a line end. Find also unwraps Win32-family
 * HRESULTs to their Win32 code. FormatMessage either copies the text plus CRLF into the caller's
 * buffer or, with FORMAT_MESSAGE_ALLOCATE_BUFFER, mallocs a block and stores its pointer through
 * the buffer argument. LocalFree releases such a block with free, so the two go together.
 */
#include "platform/win/format_message.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/machine.h"
#include "platform/win/last_error.h"

namespace {

// An HRESULT whose top 16 bits equal kWin32Facility carries a Win32 code in its low 16 bits.
constexpr DWORD kWin32FacilityMask = 0xFFFF0000u;
constexpr DWORD kWin32Facility = 0x80070000u;
constexpr const char* kLineEnd = "\r\n";

// One table entry: a code and its text, without the line end that FormatMessage adds.
struct Text {
  DWORD code;
  const char* text;
};

// The system's texts of the codes that occur on this machine.
constexpr Text kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_BAD_NETPATH, "The network path was not found."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_BAD_FILE_TYPE, "The file type being saved or retrieved has been blocked."},
    {ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_MR_MID_NOT_FOUND,
     "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {static_cast<DWORD>(E_NOTIMPL), "Not implemented"},
    {static_cast<DWORD>(E_NOINTERFACE), "No such interface supported"},
    {static_cast<DWORD>(E_POINTER), "Invalid pointer"},
    {static_cast<DWORD>(E_ABORT), "Operation aborted"},
    {static_cast<DWORD>(E_FAIL), "Unspecified error"},
    {static_cast<DWORD>(E_UNEXPECTED), "Catastrophic failure"},
    {static_cast<DWORD>(DISP_E_UNKNOWNINTERFACE), "Unknown interface."},
    {static_cast<DWORD>(DISP_E_MEMBERNOTFOUND), "Member not found."},
    {static_cast<DWORD>(DISP_E_PARAMNOTFOUND), "Parameter not found."},
    {static_cast<DWORD>(DISP_E_TYPEMISMATCH), "Type mismatch."},
    {static_cast<DWORD>(DISP_E_UNKNOWNNAME), "Unknown name."},
    {static_cast<DWORD>(DISP_E_BADVARTYPE), "Bad variable type."},
    {static_cast<DWORD>(DISP_E_EXCEPTION), "Exception occurred."},
    {static_cast<DWORD>(DISP_E_OVERFLOW), "Out of present range."},
    {static_cast<DWORD>(DISP_E_BADINDEX), "Invalid index."},
    {static_cast<DWORD>(DISP_E_BADPARAMCOUNT), "Invalid number of parameters."},
    {static_cast<DWORD>(CLASS_E_NOAGGREGATION), "Class does not support aggregation (or class object is remote)"},
    {static_cast<DWORD>(CLASS_E_CLASSNOTAVAILABLE), "ClassFactory cannot supply requested class"},
    {static_cast<DWORD>(REGDB_E_CLASSNOTREG), "Class not registered"},
    {static_cast<DWORD>(MK_E_UNAVAILABLE), "Operation unavailable"},
    {static_cast<DWORD>(CO_E_NOTINITIALIZED), "CoInitialize has not been called."},
    {static_cast<DWORD>(CO_E_CLASSSTRING), "Invalid class string"},
};

// A linear search of the table. The recursion goes at most one level deep, because the stripped
// code has a zero top half and cannot match the facility again. Example: 0x80070005 is looked up
// again as 0x00000005.
const char* Find(DWORD code) {
  for (const auto& entry : kTexts)
    if (entry.code == code) return entry.text;
  // An HRESULT of the Win32 family carries a Win32 code.
  if ((code & kWin32FacilityMask) == kWin32Facility) return Find(code & ~kWin32FacilityMask);
  return nullptr;
}

}  // namespace

// Source, language and arguments are ignored, so inserts such as %1 in a text are returned as
// written.
DWORD FormatMessage(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
  // Only FROM_SYSTEM without FROM_STRING or FROM_HMODULE is handled; anything else is logged and
  // fails with ERROR_CALL_NOT_IMPLEMENTED.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE))) {
    plat::LogNotImplemented("FormatMessage without FORMAT_MESSAGE_FROM_SYSTEM");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
  }
  const char* text = Find(messageId);
  // An unknown id fails with ERROR_MR_MID_NOT_FOUND even when buffer is null; a known id with a
  // null buffer gives ERROR_INVALID_PARAMETER.
  if (!text || !buffer) {
    SetLastError(text ? ERROR_INVALID_PARAMETER : ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // The returned count includes the CRLF but not the terminator: "Access is denied." has 17
  // characters, so 19 is returned.
  const std::string message = std::string(text) + kLineEnd;
  // In this mode size is ignored and buffer is treated as a char** that receives the new block;
  // the caller owns it and releases it with LocalFree.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* block = static_cast<char*>(std::malloc(message.size() + 1));
    if (!block) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(block, message.c_str(), message.size() + 1);
    *reinterpret_cast<char**>(buffer) = block;
    return static_cast<DWORD>(message.size());
  }
  // size must also hold the terminator, so it has to exceed the message length. For a 19-character
  // message, 20 is the least that succeeds, and on failure the buffer is left untouched.
  if (size <= message.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, message.c_str(), message.size() + 1);
  return static_cast<DWORD>(message.size());
}

// Frees with std::free, matching the malloc in FormatMessage, and always returns null.
HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

namespace plat {

// Returns the bare text without CRLF, or an empty string for an unknown code, and leaves the last
// error untouched.
std::string SystemMessage(DWORD code) {
  const char* text = Find(code);
  return text ? text : "";
}

}  // namespace plat
