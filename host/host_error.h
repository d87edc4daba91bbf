#pragma once
// The two ways the host fails: an error it reports as "gridora-host: <text>"
// (exit 1) and a command line it cannot read (exit 2, with the usage).
#include <stdexcept>
#include <string>

namespace gridora::host {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gridora::host
