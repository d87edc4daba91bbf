#pragma once
// The process's resident sizes as Linux reports them, for benches that
// measure how far one step raises the peak.
#include <fstream>
#include <string>

namespace gridora::bench {

// A field of /proc/self/status in KiB (VmRSS, VmHWM, ...); 0 when absent.
inline long StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  return 0;
}

// Resets the peak resident size to what is resident now (Linux: "5").
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace gridora::bench
