#pragma once
// Locales. The system default locale belongs to the machine (tests set it);
// each process's one thread starts with it as its thread locale, which a
// program may change for a while (registration runs in the system default's).
#include "platform/core/export.h"
#include "platform/core/wintypes.h"

using LCID = DWORD;

// English (United States), the default of a fresh machine.
inline constexpr LCID kLocaleEnglishUs = 0x0409;

PLATFORM_API LCID GetSystemDefaultLCID();
PLATFORM_API LCID GetThreadLocale();
// TRUE; FALSE with ERROR_INVALID_PARAMETER for 0.
PLATFORM_API BOOL SetThreadLocale(LCID locale);

namespace plat {

// The machine's system default locale, until the machine is reset. Threads
// that never set their own locale follow it.
PLATFORM_API void SetSystemDefaultLocale(LCID locale);

}  // namespace plat
