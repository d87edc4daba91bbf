#pragma once
// The CAD library's running table command, set by the command before the Excel
// connection starts and copied into the registry value of the same name.
#include <cstdint>

inline constexpr std::int32_t kFuncStateCreate = 0;  // also the multi-table import
inline constexpr std::int32_t kFuncStateEdit = 1;
inline constexpr std::int32_t kFuncStateUpdate = 2;

extern std::int32_t FuncState;
