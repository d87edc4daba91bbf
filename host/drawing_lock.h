#pragma once
// A drawing is one command's at a time, whichever machine folder each runs
// on: a command holds the drawing's lock from reading it to saving it, so two
// commands never both read the drawing and each save it with only their own
// table. The lock is an advisory flock on a hidden file beside the drawing,
// ".NAME.gridora-lock", made when missing and removed when the lock is
// released or the command is ended by a signal (one a killed command left is
// taken over).
#include <string>

namespace gridora::host {

class DrawingLock {
 public:
  DrawingLock() = default;
  // Takes the lock of the drawing at `hostPath` (its folder is made when
  // missing); when another command holds it, waits, after a moment saying
  // so on stderr. Throws HostError when it cannot lock.
  explicit DrawingLock(const std::string& hostPath);
  ~DrawingLock() { Release(); }
  DrawingLock(DrawingLock&& other) noexcept;
  DrawingLock& operator=(DrawingLock&& other) noexcept;

  // Whether this holds the lock of the drawing at `hostPath`.
  bool Holds(const std::string& hostPath) const;
  void Release();

 private:
  std::string lockPath_;
  int descriptor_ = -1;
  int slot_ = -1;  // noted for removal by an ending signal
};

// The lock file of the drawing at `hostPath`.
std::string DrawingLockPath(const std::string& hostPath);

}  // namespace gridora::host
