#pragma once
// Capabilities of the CAD host: features that a host edition or an
// administrator can switch off (for example TrueType fonts, 53, and SHX fonts,
// 52). All are enabled on a fresh machine.
#include "platform/cad/mdl_types.h"

inline constexpr int CAPABILITY_SHX_FONTS = 52;
inline constexpr int CAPABILITY_TRUETYPE_FONTS = 53;

PLATFORM_API bool mdlCapability_isEnabled(int capability);

namespace plat::cad {
// Switches a capability on or off (tests, host).
PLATFORM_API void SetCapabilityEnabled(int capability, bool enabled);
}  // namespace plat::cad
