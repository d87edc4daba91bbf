#include <string>

#include "cad/app/crash_handler.h"
#include "cad/app/trace.h"
#include "common/install_path.h"
#include "platform/win/files.h"
#include "platform/win/minidump.h"
#include "platform/win/processes.h"

// The dump carries the last crash trace point as a user stream, so a dump sent
// without its report still says where the operation was.
void WriteCrashDump(EXCEPTION_POINTERS* pointers) {
  const std::string path = GetInstallPath() + kCrashDumpFileName;
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  MINIDUMP_EXCEPTION_INFORMATION exception{GetCurrentThreadId(), pointers, FALSE};
  MINIDUMP_USER_STREAM_INFORMATION streams;
  if (const std::string tracePoint = CrashTracePointText(); !tracePoint.empty())
    streams.Streams.push_back({tracePoint});
  MiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &exception,
                    &streams, nullptr);
  CloseHandle(file);
}
