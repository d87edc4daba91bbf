#include "host/ending_signals.h"

#include <signal.h>

#include "platform/core/file_save.h"

namespace gridora::host {
namespace {

extern "C" void RemoveTemporariesAndEnd(int signal) {
  plat::RemoveLiveSaveTemporaries();
  struct sigaction original {};
  original.sa_handler = SIG_DFL;
  sigemptyset(&original.sa_mask);
  sigaction(signal, &original, nullptr);
  // Delivered once the handler returns, with the default action.
  raise(signal);
}

sigset_t EndingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void RemoveSaveTemporariesOnEndingSignals() {
  struct sigaction remove {};
  remove.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&remove.sa_mask);
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signal, &remove, nullptr);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSet();
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace gridora::host
