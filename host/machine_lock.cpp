/*
 * Holds one exclusive flock on the machine folder for the rest of the process. LockMachineFolder
 * opens the folder, takes the lock through LockWaiting and keeps the descriptor in a
 * function-local static. UnlockMachineFolder closes that descriptor, which releases the lock.
 */
#include "host/machine_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/host_error.h"

namespace gridora::host {
namespace {

// How long a command waits in silence before saying what it waits for.
constexpr auto kQuietWait = std::chrono::seconds(1);
// With a one-second quiet wait, this gives about 50 tries before the message.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

struct HeldLock {
  std::string folder;
  int descriptor = -1;
};

// Held until the process ends: the kernel releases it with the descriptor,
// however the process ends.
HeldLock& Held() {
  static HeldLock held;
  return held;
}

bool TryLock(int descriptor, const std::string& what) {
  while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // An interrupted call is retried; only EWOULDBLOCK means another holder.
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    throw HostError("cannot lock " + what + ": " + std::strerror(errno));
  }
  return true;
}

}  // namespace

void LockWaiting(int descriptor, const std::string& what) {
  const auto quietUntil = std::chrono::steady_clock::now() + kQuietWait;
  while (std::chrono::steady_clock::now() < quietUntil) {
    if (TryLock(descriptor, what)) return;
    std::this_thread::sleep_for(kPollInterval);
  }
  if (TryLock(descriptor, what)) return;
  std::fprintf(stderr, "gridora-host: %s is in use by another command; waiting for it to end\n", what.c_str());
  // After the message this flock blocks until the lock is free, retrying only when a signal
  // interrupts it.
  while (flock(descriptor, LOCK_EX) != 0)
    if (errno != EINTR) throw HostError("cannot lock " + what + ": " + std::strerror(errno));
}

void LockMachineFolder(const std::string& folder) {
  // Folders are compared as text, so asking again for the held folder keeps the lock without
  // reopening it.
  if (Held().descriptor >= 0 && Held().folder == folder) return;
  // Any lock on another folder is released before the new folder is opened.
  UnlockMachineFolder();
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) throw HostError(folder + ": cannot open the machine folder: " + std::strerror(errno));
  try {
    LockWaiting(descriptor, "the machine folder " + folder);
  } catch (...) {
    // Closing on failure keeps the descriptor from leaking, and Held stays empty after the reset
    // above.
    close(descriptor);
    throw;
  }
  Held() = HeldLock{folder, descriptor};
}

void UnlockMachineFolder() {
  HeldLock& held = Held();
  if (held.descriptor >= 0) close(held.descriptor);
  held = HeldLock{};
}

}  // namespace gridora::host
