#pragma once
// Structured exceptions, as far as the system's crash handling needs them.
//
// The machine has no hardware exceptions that reach the code: a structured
// exception is raised with RaiseException. It calls the translator installed on
// the calling thread with _set_se_translator; the translator is expected to
// throw a C++ exception (it never returns normally). Without a translator, or
// when it returns, the exception is unhandled and the process ends, as it does
// on the real platform when no handler takes it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using ULONG_PTR = std::uintptr_t;

// Exception codes (NTSTATUS values of the real platform).
inline constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005u;
inline constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008Cu;
inline constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008Eu;
inline constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094u;
inline constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001Du;
inline constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FDu;
inline constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003u;
inline constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1u;
inline constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

struct EXCEPTION_RECORD {
  DWORD ExceptionCode = 0;
  DWORD ExceptionFlags = 0;
  EXCEPTION_RECORD* ExceptionRecord = nullptr;
  void* ExceptionAddress = nullptr;
  DWORD NumberParameters = 0;
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS] = {};
};

// The processor context of the machine: the return addresses of the raising
// thread's stack, innermost first, as the stack walker needs them.
inline constexpr DWORD CONTEXT_MAX_FRAMES = 64;
struct CONTEXT {
  DWORD FrameCount = 0;
  void* Frames[CONTEXT_MAX_FRAMES] = {};
};

struct EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord = nullptr;
  CONTEXT* ContextRecord = nullptr;
};

using _se_translator_function = void (*)(unsigned int code, EXCEPTION_POINTERS* pointers);

// Installs the translator of the calling thread; returns the previous one.
PLATFORM_API _se_translator_function _set_se_translator(_se_translator_function translator);

// Raises a structured exception on the calling thread. At most
// EXCEPTION_MAXIMUM_PARAMETERS arguments are kept. Returns only by a C++
// exception thrown from the translator.
[[noreturn]] PLATFORM_API void RaiseException(DWORD code, DWORD flags, DWORD argumentCount,
                                              const ULONG_PTR* arguments);

// The pseudo handle of the current process, as on the real platform.
PLATFORM_API HANDLE GetCurrentProcess();

namespace plat {

// One text line per frame of the saved stack (module, symbol, offset and
// address as the C library's symboliser gives them).
PLATFORM_API std::vector<std::string> DescribeStack(const CONTEXT& context);

// Fills a context with the calling thread's stack.
PLATFORM_API void CaptureContext(CONTEXT& context);

}  // namespace plat
