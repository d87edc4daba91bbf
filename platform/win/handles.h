#pragma once
// Kernel handles of the machine. Each kind of handle (files, file mappings,
// ...) keeps its own table; they share one numbering so that values never
// collide, and CloseHandle asks each kind in turn.
#include <cstdint>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

// FALSE with ERROR_INVALID_HANDLE when no kind knows the handle.
PLATFORM_API BOOL CloseHandle(HANDLE handle);

namespace plat {

// A handle value not used by any kind of handle of this process.
PLATFORM_API HANDLE NewHandleValue();

// Registers the closer of one kind of handles: it returns true when the
// handle was of its kind (and is now closed), false to let the next kind try.
PLATFORM_API void RegisterHandleCloser(std::function<bool(HANDLE)> closer);

}  // namespace plat
