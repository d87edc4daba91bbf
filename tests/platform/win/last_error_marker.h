#pragma once
// A last-error value no call sets: set first, it shows whether a call changed
// the error or left it alone.
#include "platform/win/windows.h"

namespace gridora::testing {

inline constexpr DWORD kMarker = 0xdeadbeef;

}  // namespace gridora::testing
