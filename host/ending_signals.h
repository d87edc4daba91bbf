#pragma once
// The signals that end a program at a terminal by default, and what the host
// does before they end it: a save that is running removes its temporary file
// (platform/core/file_save.h), so an interrupted command leaves nothing
// behind.
#include <csignal>
#include <iterator>

namespace gridora::host {

inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// From now on an ending signal removes the temporary files of the saves
// running, then ends the process as it would have.
void RemoveSaveTemporariesOnEndingSignals();

// While it lives the ending signals wait: what is done in that time (putting
// a drawing and its picture in place) is done whole. A signal that came is
// delivered when it goes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace gridora::host
