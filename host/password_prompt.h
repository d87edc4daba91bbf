#pragma once
// Reading a password from the user: from an environment variable, or from
// standard input with the terminal's echo off. The echo comes back on every
// way out of the prompt, a signal that ends the program included.
#include <string>

namespace gridora::host {

// The password, checked to be UTF-8 text; throws HostError otherwise.
std::string ReadPassword(const char* variable);

}  // namespace gridora::host
