#pragma once
// The CAD host's process and main window, and the applications it loads.
// Applications are libraries loaded by path in the host's process; their
// entry points take no arguments and return a 32-bit integer. Key-ins name an
// application's entry point by words (case ignored).
#include <string>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/win/processes.h"

// The host's main window (the argument is the host's screen number, ignored);
// null before the host has started.
PLATFORM_API HWND mdlNativeWindow_getMainHandle(int screen);

namespace plat::cad {

inline constexpr const char* kCadHostImage = "ustation.exe";

// Starts the host's process and shows its main window; a second call gives the
// running host. Returns the process.
PLATFORM_API ProcessId StartCadHost();
// The host's process; 0 before it has started.
PLATFORM_API ProcessId CadHostProcess();

// Loads an application in the host's process (starting the host when needed)
// and calls its "InitApplicationDll". Null when it cannot be loaded (the last
// error says why) or has no such entry point (it is freed again).
PLATFORM_API HMODULE LoadApplication(const std::string& windowsPath);
// Ends the running command while the application is still loaded, calls its
// "UnloadApplicationDll", forgets its key-ins and frees it. False for a module
// that is not a loaded application.
PLATFORM_API bool UnloadApplication(HMODULE module);

// Defines a key-in: its words (one or more, separated by blanks) call the
// named entry point of a loaded application. False when there is none.
PLATFORM_API bool DefineKeyin(const std::string& words, HMODULE module,
                              const std::string& exportName);
// The user types a key-in (opens an undo group). Words compare ignoring case
// and extra blanks. An unknown key-in shows "Unknown key-in: <text>" in the
// error field. Returns the entry point's result, or -1 for an unknown key-in.
PLATFORM_API int SendKeyin(const std::string& text);

}  // namespace plat::cad
