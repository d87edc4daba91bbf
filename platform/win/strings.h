#pragma once
// The kernel's string functions that callers of the wide API use.
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

// Compares two terminated texts without regard to the case of ASCII letters
// (other characters compare by code unit): negative, 0 or positive. A null
// text sorts before every other, two nulls are equal.
PLATFORM_API int lstrcmpiW(const WCHAR* first, const WCHAR* second);
