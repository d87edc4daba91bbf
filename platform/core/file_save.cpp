#include "platform/core/file_save.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// As the host's own path resolution gives up.
constexpr int kMaxLinkHops = 40;
// The target's name in a temporary name is cut here, so the name (with its
// dot, random part and suffix) stays below the host's 255-byte limit.
constexpr std::size_t kMaxNameInTemporary = 200;
constexpr std::size_t kRandomBytes = 6;
constexpr int kCreateAttempts = 16;
// A temporary file younger than this is left alone even when unlocked: it may
// belong to a save that has just made it and not yet locked it.
constexpr std::time_t kStaleSeconds = 60;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr mode_t kPrivateMode = 0600;  // until the target's bits are set
constexpr mode_t kPermissionBits = 07777;

SaveResult Failure(int error) { return {SaveStatus::Failed, error}; }

// The temporary files of the saves running now, for a signal's handler: fixed
// slots, each marked ready only once its name is whole, read with nothing but
// atomic loads and unlink.
constexpr int kLiveSlots = 16;
constexpr int kSlotFree = 0;
constexpr int kSlotFilling = 1;
constexpr int kSlotReady = 2;
struct LiveTemporary {
  std::atomic<int> state{kSlotFree};
  char path[PATH_MAX] = {};
};
LiveTemporary liveTemporaries[kLiveSlots];

// Writes until every byte is written, `writeSome(bytes, left)` giving what
// write(2) gives; an interrupted call is made again. False, with errno, when
// a call fails.
template <typename WriteSome>
bool WriteLoop(const void* data, std::size_t size, WriteSome writeSome) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = writeSome(bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close reports a write error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || close(fd) == 0;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::string parent = fs::path(path).parent_path().string();
  return parent.empty() ? "." : parent;
}

// The file a save of `path` replaces: `path` with its symbolic links followed
// (a dangling link names the file to make). False with errno set.
bool ResolveLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISLNK(info.st_mode)) return true;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
    const ssize_t length = readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return false;
    link.resize(static_cast<std::size_t>(length));
    target = link.starts_with('/') ? link : (fs::path(FolderOf(target)) / link).string();
  }
  errno = ELOOP;
  return false;
}

std::string RandomHex() {
  unsigned char bytes[kRandomBytes] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No random source: the clock and the process still make a fresh name,
    // and the exclusive create refuses one that is taken.
    static std::uint64_t count = 0;
    const std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr)) ^
                               (static_cast<std::uint64_t>(getpid()) << 24) ^ (++count << 44);
    std::memcpy(bytes, &seed, sizeof bytes);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  const std::string suffix = kSaveTemporarySuffix;
  if (name.size() != prefix.size() + 2 * kRandomBytes + suffix.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const std::string middle = name.substr(prefix.size(), 2 * kRandomBytes);
  return middle.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Removes one temporary file when its save is gone: no process holds its lock
// and it has not changed for a while. The name is checked to still be the file
// that was locked, so nothing else is removed.
void RemoveIfStale(int folder, const char* name) {
  Descriptor file(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened, named;
  if (file.get() < 0 || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  if (std::time(nullptr) - opened.st_mtime < kStaleSeconds) return;
  if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;
  if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) unlinkat(folder, name, 0);
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = readdir(listing))
    if (IsTemporaryName(entry->d_name, prefix)) RemoveIfStale(dirfd(listing), entry->d_name);
  closedir(listing);
}

// Makes and locks a new temporary file; its name in `name`. -1 with errno set.
int CreateTemporary(const std::string& folder, const std::string& prefix, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    name = (fs::path(folder) / (prefix + RandomHex() + kSaveTemporarySuffix)).string();
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
      const int error = errno;
      close(fd);
      unlink(name.c_str());
      errno = error;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}


// Forces the folder's entries (the rename) to the disk. A file system that
// cannot sync a folder says EINVAL; only an input/output error is a failure.
bool SyncFolder(const std::string& folder) {
  Descriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return true;
  return fsync(dir.get()) == 0 || errno != EIO;
}

}  // namespace

int NoteLiveTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kLiveSlots; ++i) {
    int expected = kSlotFree;
    if (!liveTemporaries[i].state.compare_exchange_strong(expected, kSlotFilling)) continue;
    std::memcpy(liveTemporaries[i].path, path.c_str(), path.size() + 1);
    liveTemporaries[i].state.store(kSlotReady);
    return i;
  }
  return -1;
}

void ForgetLiveTemporary(int& slot) {
  if (slot >= 0) liveTemporaries[slot].state.store(kSlotFree);
  slot = -1;
}

FileSave::~FileSave() { Discard(); }

void FileSave::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  written_ = 0;
  prepared_ = false;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  ForgetLiveTemporary(slot_);
  temporary_.clear();
}

SaveResult FileSave::Begin(const std::string& hostPath) {
  Discard();
  if (hostPath.empty()) return Failure(ENOENT);
  if (!ResolveLinks(hostPath, target_)) return Failure(errno);
  struct stat info;
  const bool exists = lstat(target_.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return Failure(errno);
  if (exists && !S_ISREG(info.st_mode)) return {SaveStatus::NotRegularFile, 0};
  // The owner's write bit is what the desktop calls read-only; a process
  // that may not write the file may not replace it either.
  if (exists && (!(info.st_mode & S_IWUSR) || faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0))
    return {SaveStatus::ReadOnly, 0};
  folder_ = FolderOf(target_);
  const std::string prefix = SaveTemporaryPrefix(fs::path(target_).filename().string());
  RemoveStaleTemporaries(folder_, prefix);
  fd_ = CreateTemporary(folder_, prefix, exists ? kPrivateMode : kNewFileMode, temporary_);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    return Failure(error);
  }
  slot_ = NoteLiveTemporary(temporary_);
  if (exists && fchmod(fd_, info.st_mode & kPermissionBits) != 0) return Dropped(errno);
  return {};
}

SaveResult FileSave::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || prepared_) return Failure(EBADF);
  if (WriteAll(fd_, data, size)) {
    written_ += size;
    return {};
  }
  return Dropped(errno);
}

SaveResult FileSave::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (fd_ < 0 || prepared_) return Failure(EBADF);
  if (offset > written_ || size > written_ - offset) return Dropped(EINVAL);
  const bool written = WriteLoop(data, size, [&](const char* bytes, std::size_t left) {
    const ssize_t done = pwrite(fd_, bytes, left, static_cast<off_t>(offset));
    if (done > 0) offset += static_cast<std::uint64_t>(done);
    return done;
  });
  return written ? SaveResult{} : Dropped(errno);
}

SaveResult FileSave::Dropped(int error) {
  Discard();
  return Failure(error);
}

SaveResult FileSave::Prepare() {
  if (fd_ < 0) return Failure(EBADF);
  if (prepared_) return {};
  if (fsync(fd_) != 0) return Dropped(errno);
  prepared_ = true;
  return {};
}

// The temporary file stays open and locked until it is renamed, so no other
// save takes it for one a killed save left.
SaveResult FileSave::Commit() {
  if (const SaveResult prepared = Prepare(); !prepared.Ok()) return prepared;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || std::rename(temporary_.c_str(), target_.c_str()) != 0) return Dropped(errno);
  prepared_ = false;
  ForgetLiveTemporary(slot_);
  temporary_.clear();
  if (!SyncFolder(folder_)) return Failure(EIO);
  return {};
}

void RemoveLiveSaveTemporaries() {
  for (LiveTemporary& live : liveTemporaries)
    if (live.state.load() == kSlotReady) unlink(live.path);
}

SaveResult SaveWholeFile(const std::string& hostPath, const void* data, std::size_t size) {
  FileSave save;
  if (const SaveResult begun = save.Begin(hostPath); !begun.Ok()) return begun;
  if (const SaveResult written = save.Write(data, size); !written.Ok()) return written;
  return save.Commit();
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  return WriteLoop(data, size, [fd](const char* bytes, std::size_t left) { return write(fd, bytes, left); });
}

std::string SaveFailureText(const SaveResult& result) {
  switch (result.status) {
    case SaveStatus::Saved: return {};
    case SaveStatus::NotRegularFile: return "it is not a regular file";
    case SaveStatus::ReadOnly: return "it is read-only";
    case SaveStatus::Failed: return std::strerror(result.error);
  }
  return {};
}

std::string SaveTemporaryPrefix(const std::string& fileName) {
  return "." + fileName.substr(0, kMaxNameInTemporary) + ".";
}

}  // namespace plat
