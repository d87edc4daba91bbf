#pragma once
// Conversions between automation values (VariantChangeType) and the text form
// of dates, shared by the VARIANT functions.
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/variant.h"
#include "platform/core/export.h"

namespace plat {

// The value a by-reference VARIANT refers to, as a by-value VARIANT that does
// not own it (no copy is made). DISP_E_BADVARTYPE for a null reference.
HRESULT DereferenceVariant(const VARIANT& source, VARIANT* direct);

// A date as the user's locale writes it (this machine: "M/D/YYYY h:mm:ss AM";
// the date alone at midnight, the time alone on day 0).
PLATFORM_API std::string FormatVariantDate(DATE date);
// Reads that form, or "YYYY-MM-DD[ hh:mm[:ss]]"; nothing for other text.
PLATFORM_API std::optional<DATE> ParseVariantDate(std::string_view text);

}  // namespace plat
