#pragma once
// The debugging library's minidump writer, for crash dumps.
//
// The dump file written by MiniDumpWriteDump is text, one "key: value" line per
// item, in this order:
//   "GRIDORA MINIDUMP 1"
//   "ProcessId: <decimal>"
//   "ThreadId: <decimal>"                       (only with exception information)
//   "ExceptionCode: <8 upper-case hex digits>"  (only with exception information)
//   "ExceptionAddress: <hex>"                   (only with exception information)
//   "Stream: <text>"                            (one per user stream, in order)
//   "Frame: <text>"                             (one per frame of the saved stack)
// Lines end with "\n".
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/seh.h"

enum MINIDUMP_TYPE : DWORD { MiniDumpNormal = 0 };

struct MINIDUMP_EXCEPTION_INFORMATION {
  DWORD ThreadId = 0;
  EXCEPTION_POINTERS* ExceptionPointers = nullptr;
  BOOL ClientPointers = FALSE;
};

// User streams of a dump: texts written as "Stream:" lines.
struct MINIDUMP_USER_STREAM {
  std::string Text;
};
struct MINIDUMP_USER_STREAM_INFORMATION {
  std::vector<MINIDUMP_USER_STREAM> Streams;
};

// The dump text described above (what MiniDumpWriteDump writes).
PLATFORM_API std::string FormatMiniDump(DWORD processId,
                                        const MINIDUMP_EXCEPTION_INFORMATION* exception,
                                        const MINIDUMP_USER_STREAM_INFORMATION* userStreams);

// Writes the dump text to an open file. The process handle must be the
// current process (GetCurrentProcess()); TRUE on success, else FALSE with the
// last error (ERROR_INVALID_HANDLE for a bad file, ERROR_INVALID_PARAMETER for
// another process, the file's write error otherwise). Callback streams are not
// supported (ERROR_CALL_NOT_IMPLEMENTED).
PLATFORM_API BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE type,
                                    const MINIDUMP_EXCEPTION_INFORMATION* exception,
                                    const MINIDUMP_USER_STREAM_INFORMATION* userStreams,
                                    const void* callback);
