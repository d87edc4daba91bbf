#pragma once
// The installation folder, as the installer recorded it for the machine.
#include <string>

// The value "Path" of HKLM\SOFTWARE\Velmora\VelmoraQNV8i\Gridora (at most 260
// bytes) with a trailing backslash; empty when the key or the value cannot be
// read.
std::string GetInstallPath();

// The machine's key of the product, below HKLM.
inline constexpr char kMachineProductKey[] = "SOFTWARE\\Velmora\\VelmoraQNV8i\\Gridora";
