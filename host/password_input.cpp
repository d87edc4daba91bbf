/*
 * Gives the password from the environment variable, else reads one line of standard input with the
 * terminal's echo turned off for as long as that line is being read.
 */
#include "host/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace gridora::host {
namespace {

// Turns the terminal's echo off while it lives (when standard input is one).
class NoEcho {
 public:
  // The echo is changed only when standard input is a terminal whose settings could be read;
  // otherwise no prompt is printed either.
  explicit NoEcho(const char* prompt)
      : active_(isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::fputs(prompt, stderr);
  }
  ~NoEcho() {
    if (!active_) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    std::fputs("\n", stderr);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  termios saved_{};
  bool active_;
};

}  // namespace

std::string ReadPassword(const char* prompt) {
  if (const char* fromEnvironment = std::getenv(kPasswordVariable)) return fromEnvironment;
  std::string line;
  {
    // The scope ends right after getline, so the echo is back on before the line is trimmed and
    // returned.
    NoEcho quiet(prompt);
    std::getline(std::cin, line);
  }
  // A line ended by CR LF loses its CR; at end of input the line stays empty.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace gridora::host
