#include "host/drawing_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/host_error.h"
#include "host/machine_lock.h"
#include "platform/core/file_save.h"

namespace gridora::host {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kLockFileMode = 0666;  // less the umask: other users' commands take it too

// Whether the lock file's name still names the file locked: a holder that
// released it removed it, and the next command makes a new one.
bool StillNamed(int descriptor, const std::string& path) {
  struct stat held, named;
  return fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

std::string DrawingLockPath(const std::string& hostPath) {
  const fs::path drawing = fs::absolute(hostPath);
  return (drawing.parent_path() / ("." + drawing.filename().string() + ".gridora-lock")).string();
}

DrawingLock::DrawingLock(const std::string& hostPath) {
  const std::string path = DrawingLockPath(hostPath);
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  const std::string what = "the drawing " + hostPath;
  for (;;) {
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
    // Where no file can be made, no command can save the drawing either:
    // there is nothing to guard.
    if (descriptor < 0 && (errno == EACCES || errno == EROFS)) return;
    if (descriptor < 0) throw HostError("cannot lock " + what + ": " + std::strerror(errno));
    try {
      LockWaiting(descriptor, what);
    } catch (...) {
      close(descriptor);
      throw;
    }
    if (StillNamed(descriptor, path)) {
      lockPath_ = path;
      descriptor_ = descriptor;
      slot_ = plat::NoteLiveTemporary(path);
      return;
    }
    close(descriptor);  // released and removed meanwhile: take the new one
  }
}

DrawingLock::DrawingLock(DrawingLock&& other) noexcept
    : lockPath_(std::move(other.lockPath_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      slot_(std::exchange(other.slot_, -1)) {}

DrawingLock& DrawingLock::operator=(DrawingLock&& other) noexcept {
  if (this != &other) {
    Release();
    lockPath_ = std::move(other.lockPath_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

bool DrawingLock::Holds(const std::string& hostPath) const {
  return descriptor_ >= 0 && lockPath_ == DrawingLockPath(hostPath);
}

// Removed while still locked, so a waiter that then gets the old file sees it
// is no longer named and takes the new one.
void DrawingLock::Release() {
  if (descriptor_ < 0) return;
  unlink(lockPath_.c_str());
  plat::ForgetLiveTemporary(slot_);
  close(descriptor_);
  descriptor_ = -1;
  lockPath_.clear();
}

}  // namespace gridora::host
