#pragma once
// The CAD host's configuration variables (MS_RFDIR, _USTN_USERNAME, ...). A
// value may refer to other variables as $(NAME); expansion replaces each
// reference by that variable's expanded value, and an undefined variable by
// nothing, as the host's configuration does.
#include <cstddef>

#include "platform/cad/mdl_types.h"

// Error of the cfgvar calls: the variable is not defined.
inline constexpr int MDLERR_CFGVARNOTFOUND = -12;
// The expanded text does not fit the caller's buffer.
inline constexpr int MDLERR_BUFFERTOOSMALL = -13;
// A variable refers to itself, directly or through others.
inline constexpr int MDLERR_CFGVARRECURSIVE = -14;
// The expansion is larger than kMaxCfgVarExpansion characters or follows more
// than kMaxCfgVarReferences references (the stand-in's own bound: a few
// variables that each double the one before would otherwise take gigabytes).
inline constexpr int MDLERR_CFGVARTOOLARGE = -15;
inline constexpr std::size_t kMaxCfgVarExpansion = 65536;
inline constexpr std::size_t kMaxCfgVarReferences = 65536;

// The expanded value of a defined variable in a new buffer, which the caller
// frees with mdlSystem_freeCfgVarBuffer; null when the variable is not defined
// or its value refers to itself or expands too large.
PLATFORM_API char* mdlSystem_getExpandedCfgVar(const char* name);
PLATFORM_API void mdlSystem_freeCfgVarBuffer(char* buffer);

// Expands the $(NAME) references of `text` into `expanded` (at most maxChars
// bytes with the terminating zero). SUCCESS; MDLERR_BUFFERTOOSMALL (expanded
// holds an empty text), MDLERR_CFGVARRECURSIVE or MDLERR_CFGVARTOOLARGE;
// ERROR for null arguments.
PLATFORM_API int mdlSystem_expandCfgVar(char* expanded, int maxChars, const char* text);

// Defines or replaces a variable (value kept unexpanded); ERROR for an empty
// or null name or a null value.
PLATFORM_API int mdlSystem_defineCfgVar(const char* name, const char* value);
// SUCCESS, or MDLERR_CFGVARNOTFOUND when it was not defined.
PLATFORM_API int mdlSystem_undefineCfgVar(const char* name);
