/*
 * Emulates structured exceptions with a per-thread translator pointer. RaiseException builds a
 * record and a stack context and hands them to the calling thread's translator. It aborts the
 * process if there is no translator or the translator returns. CaptureContext records return
 * addresses with the C library's backtrace, and DescribeStack turns them into text lines.
 */
#include "platform/win/seh.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

thread_local _se_translator_function t_translator = nullptr;

// The real pseudo handle of the current process is (HANDLE)-1.
HANDLE const kCurrentProcessPseudoHandle = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

std::string Hex(std::uintptr_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
  return buffer;
}

}  // namespace

_se_translator_function _set_se_translator(_se_translator_function translator) {
  _se_translator_function previous = t_translator;
  t_translator = translator;
  return previous;
}

void RaiseException(DWORD code, DWORD flags, DWORD argumentCount, const ULONG_PTR* arguments) {
  EXCEPTION_RECORD record;
  record.ExceptionCode = code;
  record.ExceptionFlags = flags;
  record.ExceptionAddress = __builtin_return_address(0);
  // A null argument array keeps no parameters, so copy_n copies nothing; 20 arguments keep the
  // first 15.
  record.NumberParameters = arguments ? std::min(argumentCount, EXCEPTION_MAXIMUM_PARAMETERS) : 0;
  std::copy_n(arguments, record.NumberParameters, record.ExceptionInformation);
  CONTEXT context;
  plat::CaptureContext(context);
  EXCEPTION_POINTERS pointers{&record, &context};
  if (t_translator) t_translator(code, &pointers);
  // Reached when there is no translator or it returns instead of throwing.
  std::fprintf(stderr, "gridora platform: unhandled exception %08X\n", code);
  std::abort();
}

HANDLE GetCurrentProcess() { return kCurrentProcessPseudoHandle; }

namespace plat {

void CaptureContext(CONTEXT& context) {
  const int count = ::backtrace(context.Frames, static_cast<int>(CONTEXT_MAX_FRAMES));
  context.FrameCount = count > 0 ? static_cast<DWORD>(count) : 0;
}

std::vector<std::string> DescribeStack(const CONTEXT& context) {
  std::vector<std::string> lines;
  // Clamped so a FrameCount set by hand never reads past Frames.
  const DWORD count = std::min(context.FrameCount, CONTEXT_MAX_FRAMES);
  if (count == 0) return lines;
  std::unique_ptr<char*, decltype(&std::free)> symbols(
      ::backtrace_symbols(context.Frames, static_cast<int>(count)), &std::free);
  for (DWORD i = 0; i < count; ++i)
    lines.push_back(symbols ? symbols.get()[i]
                            : Hex(reinterpret_cast<std::uintptr_t>(context.Frames[i])));
  return lines;
}

}  // namespace plat
