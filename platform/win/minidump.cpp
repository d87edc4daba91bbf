/*
 * Builds a text crash dump of the calling process and writes it to an open file handle.
 * FormatMiniDump puts the lines together in a fixed order. AppendLine adds each "key: value" line
 * and Hex renders the numbers. MiniDumpWriteDump checks its arguments and then writes the whole
 * text with a single WriteFile call. The dump type argument is ignored.
 */
#include "platform/win/minidump.h"
#include "platform/win/processes.h"

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/win/files.h"
#include "platform/core/machine.h"
#include "platform/win/last_error.h"

namespace {

void AppendLine(std::string& text, const char* key, const std::string& value) {
  text += key;
  text += ": ";
  text += value;
  text += '\n';
}

// Pads with zeros to at least width digits: width 8 turns 0x5 into "00000005", while width 1
// leaves 0x401000 as "401000".
std::string Hex(std::uintptr_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*llX", width, static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

std::string FormatMiniDump(DWORD processId, const MINIDUMP_EXCEPTION_INFORMATION* exception,
                           const MINIDUMP_USER_STREAM_INFORMATION* userStreams) {
  std::string text = "GRIDORA MINIDUMP 1\n";
  AppendLine(text, "ProcessId", std::to_string(processId));
  // Exception lines need both the information block and its record, but stack frames need only the
  // context record, so a dump can hold frames without any exception lines.
  const EXCEPTION_POINTERS* pointers = exception ? exception->ExceptionPointers : nullptr;
  if (pointers && pointers->ExceptionRecord) {
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    AppendLine(text, "ThreadId", std::to_string(exception->ThreadId));
    AppendLine(text, "ExceptionCode", Hex(record.ExceptionCode, 8));
    AppendLine(text, "ExceptionAddress",
               Hex(reinterpret_cast<std::uintptr_t>(record.ExceptionAddress), 1));
  }
  if (userStreams)
    for (const MINIDUMP_USER_STREAM& stream : userStreams->Streams)
      AppendLine(text, "Stream", stream.Text);
  if (pointers && pointers->ContextRecord)
    for (const std::string& frame : plat::DescribeStack(*pointers->ContextRecord))
      AppendLine(text, "Frame", frame);
  return text;
}

BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE /*type*/,
                       const MINIDUMP_EXCEPTION_INFORMATION* exception,
                       const MINIDUMP_USER_STREAM_INFORMATION* userStreams, const void* callback) {
  // This check runs before the process check, so a callback gives ERROR_CALL_NOT_IMPLEMENTED even
  // when another process is named.
  if (callback) {
    plat::LogNotImplemented("MiniDumpWriteDump callback");
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  // Only the machine's own process can be dumped.
  if (process != GetCurrentProcess() || processId != GetCurrentProcessId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string text = FormatMiniDump(processId, exception, userStreams);
  DWORD written = 0;
  if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) return FALSE;
  // A write that stores fewer bytes than the text also returns FALSE.
  return written == text.size() ? TRUE : FALSE;
}
