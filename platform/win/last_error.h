#pragma once
// The calling thread's last error code, as GetLastError/SetLastError keep it.
#include "platform/core/errors.h"
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

PLATFORM_API DWORD GetLastError();
PLATFORM_API void SetLastError(DWORD code);
