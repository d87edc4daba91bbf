#pragma once
// System message texts for error codes (Win32 codes, and HRESULTs of the
// Win32 and COM families), as FormatMessage gives them from the system table.
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using HLOCAL = void*;

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x0100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x0400;
inline constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x0800;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x2000;
inline constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x00FF;

// Only FORMAT_MESSAGE_FROM_SYSTEM is offered. The text ends with "\r\n" as the
// system's do; inserts ("%1") are left as they are. With ALLOCATE_BUFFER,
// `buffer` is really a char** that receives a block to free with LocalFree.
// Returns the characters stored without terminator; 0 with
// ERROR_MR_MID_NOT_FOUND for an unknown code, ERROR_INSUFFICIENT_BUFFER for a
// small buffer.
PLATFORM_API DWORD FormatMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId,
                                 char* buffer, DWORD size, void* arguments);
// Frees a block of FormatMessage; returns null.
PLATFORM_API HLOCAL LocalFree(HLOCAL memory);

namespace plat {

// The system text of a code without the line end; empty when unknown.
PLATFORM_API std::string SystemMessage(DWORD code);

}  // namespace plat
