/*
 * Gets store passwords from the environment or from a terminal line read with the echo off. While
 * the echo is off, handlers for the ending signals put the terminal back and then let the signal
 * take its default course. The handlers in place before the prompt are restored when it closes. A
 * password that does not survive a UTF-8 round trip throws HostError, and so does an empty one
 * asked for on behalf of a named user.
 */
#include "host/password_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "host/ending_signals.h"
#include "host/host_error.h"
#include "platform/core/textconv.h"

namespace gridora::host {
namespace {

// What a signal handler puts back; only set while a prompt is open.
termios savedTerminal{};
// These are globals because the handler can reach nothing else; sig_atomic_t makes the handler's
// read of the flag well defined.
volatile sig_atomic_t echoIsOff = 0;

// Restores the echo, then lets the signal do what it would have done.
extern "C" void RestoreEchoAndRaise(int signal) {
  if (echoIsOff) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  echoIsOff = 0;
  // The handler resets the signal to its default action and raises it again, so the signal ends
  // the process just as it would have without the prompt.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Turns the terminal's echo off while it lives (when standard input is one).
class NoEcho {
 public:
  explicit NoEcho(const char* prompt) {
    if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
    struct sigaction restore {};
    restore.sa_handler = RestoreEchoAndRaise;
    sigemptyset(&restore.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &restore, &previous_[i]);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // The flag is set before the echo goes off, so a signal arriving right after the change still
    // restores the terminal; it is cleared again if the change failed.
    echoIsOff = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) echoIsOff = 0;
    // The object is marked active even when the echo change failed, so the destructor still puts
    // back the handlers saved in previous_.
    active_ = true;
    std::fputs(prompt, stderr);
  }
  ~NoEcho() {
    if (!active_) return;
    if (echoIsOff) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    echoIsOff = 0;
    // The terminal is restored while this file's handler is still installed; only after that do
    // the earlier handlers come back.
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
    std::fputs("\n", stderr);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  struct sigaction previous_[std::size(kEndingSignals)] {};
  bool active_ = false;
};

// The text counts as UTF-8 when converting it to UTF-16 and back gives the same bytes.
bool IsUtf8(const std::string& text) { return plat::Utf16ToUtf8(plat::Utf8ToUtf16(text)) == text; }

}  // namespace

std::string ReadPassword(const char* prompt) {
  std::string password;
  if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
    password = fromEnvironment;
  } else {
    NoEcho quiet(prompt);
    std::getline(std::cin, password);
    // A CR left by a CR LF line end is not part of the password.
    if (!password.empty() && password.back() == '\r') password.pop_back();
  }
  if (!IsUtf8(password))
    throw HostError("the password is not UTF-8 text; type it again with the terminal set to UTF-8");
  return password;
}

std::string ReadPasswordOf(const std::string& user, const std::string& prompt) {
  const std::string password = ReadPassword(prompt.c_str());
  if (password.empty())
    throw HostError("no password for " + user + " (set " + kPasswordVariable + " or give it on standard input)");
  return password;
}

}  // namespace gridora::host
