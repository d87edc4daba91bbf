#pragma once
// The number formats a workbook names by id alone (0-49), as an English
// (United States) installation defines them. Ids 14 and 22 follow the user's
// short date format (plat::UserShortDateFormat, platform/win/time.h; by
// default "M/d/yyyy", which gives "m/d/yyyy"). Ids 23-36 are defined only for
// East Asian languages and show as General here.
#include <optional>
#include <string>

#include "platform/core/export.h"

namespace plat::xl {

inline constexpr int kLastBuiltInNumberFormat = 49;

// The code of a built-in id; nothing for ids outside 0-49.
PLATFORM_API std::optional<std::string> BuiltInNumberFormat(int id);

// The user's short date format as a number format code.
PLATFORM_API std::string ShortDateFormatCode();

}  // namespace plat::xl
