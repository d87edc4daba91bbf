#pragma once
// The store hands texts over as UTF-16 and may hand a null one.
#include <string>

#include "platform/core/textconv.h"
#include "platform/core/wintypes.h"

// The text as UTF-8; empty for a null text.
inline std::string Narrow(const WCHAR* text) { return text ? plat::Utf16ToUtf8(text) : std::string(); }
