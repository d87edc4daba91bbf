#pragma once
// Passwords for the document store, from where the user gives them and never
// from a command line or a script: the environment variable
// GRIDORA_STORE_PASSWORD, else a line of standard input (on a terminal asked
// for with a prompt and not echoed). The echo comes back on every way out of
// the prompt, a signal that ends the program included. A password is never
// printed or logged.
#include <string>

namespace gridora::host {

inline constexpr char kPasswordVariable[] = "GRIDORA_STORE_PASSWORD";

// The environment's password, else the next line of standard input (empty
// when there is none), checked to be UTF-8 text; throws HostError otherwise.
std::string ReadPassword(const char* prompt = "Password: ");

// The password of the store user `user`, as ReadPassword gives it; throws
// HostError when none is given.
std::string ReadPasswordOf(const std::string& user, const std::string& prompt);

}  // namespace gridora::host
