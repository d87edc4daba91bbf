#pragma once
// Excel's list of add-ins it will not load:
// HKEY_CURRENT_USER\Software\Microsoft\Office\<Version>\Excel\Resiliency\DisabledItems.
// Excel adds a value there when an add-in brought it down; at start it loads
// no add-in whose ProgID or library file name appears in the data of any
// value, as UTF-16LE or 8-bit text, ASCII letters compared without regard to
// case, at any offset.
//
// The value plat::DisableExcelAddin writes (REG_BINARY, little-endian):
//   offset 0   DWORD  1 (the kind: an add-in)
//   offset 4   DWORD  byte length of the name, terminator included
//   offset 8   DWORD  byte length of the description, terminator included
//   offset 12  the name in UTF-16LE with its terminator, then the
//              description (empty: only its terminator)
// Its name is three lower-case hexadecimal digits, the first unused from "001".
#include <string>
#include <vector>

#include "platform/core/export.h"

namespace plat {

// Adds a disabled item naming an add-in (its ProgID or library path) for the
// machine's Excel version. False when the registry refused.
PLATFORM_API bool DisableExcelAddin(const std::string& progIdOrPath);

// The key of the disabled items of an Excel version ("12.0").
PLATFORM_API std::string DisabledItemsKey(const std::string& version);

// Whether any of `names` appears in a disabled item of that version.
bool IsExcelAddinDisabled(const std::string& version, const std::vector<std::string>& names);

}  // namespace plat
