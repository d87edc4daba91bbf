#pragma once
// Loading libraries by Windows path, over the host's dynamic loader. A path
// ending ".dll" also finds the same name ending ".so" (our libraries are built
// as .so); a bare file name is looked for among the loaded modules and then in
// the installation folder (the folder of the platform library). Modules are
// reference counted: each LoadLibrary needs a FreeLibrary. Failures set the
// last error: ERROR_MOD_NOT_FOUND (126) for a missing file or a missing
// dependency, ERROR_PROC_NOT_FOUND (127) for an unresolved symbol or export,
// ERROR_BAD_EXE_FORMAT (193) for a file that is not a library.
#include <string>

#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

PLATFORM_API HMODULE LoadLibrary(const char* path);
// The handle of a loaded module by its file name ("GridoraPW.dll" also finds
// GridoraPW.so; any folder part is ignored); null gives the program itself.
// Does not add a reference.
PLATFORM_API HMODULE GetModuleHandle(const char* baseName);
PLATFORM_API FARPROC GetProcAddress(HMODULE module, const char* name);
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// The module's Windows path ("C:\..." or "Z:\..."); null gives the program's.
// Truncates to the buffer (terminated) and sets ERROR_INSUFFICIENT_BUFFER;
// returns the characters copied without terminator, 0 on failure.
PLATFORM_API DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_PIN = 0x1;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

// The module that holds an address (FROM_ADDRESS: `name` is any address in
// it) or a loaded module by name. A library adds a reference unless
// UNCHANGED_REFCOUNT is given; the program and libraries the loader mapped as
// dependencies are not counted. FALSE with a null *module and
// ERROR_MOD_NOT_FOUND when nothing holds the address, ERROR_INVALID_PARAMETER
// for a null out pointer or both PIN and UNCHANGED_REFCOUNT.
PLATFORM_API BOOL GetModuleHandleEx(DWORD flags, const char* name, HMODULE* module);

namespace plat {

// The canonical host path of a module (the program for null or the program's
// handle); empty for a handle nothing loaded. Within the platform only.
std::string ModuleHostPath(HMODULE module);
// The canonical host path of the file that holds `address`; empty when none.
std::string HostPathOfAddress(const void* address);

// The host loader's text about the last failed LoadLibrary (for diagnostics).
PLATFORM_API std::string LastModuleLoadError();

}  // namespace plat
