/*
 * Stages a file write on the host so that it can be put over a target and later kept or rolled
 * back. WriteHost writes and fsyncs a private temporary file beside the target. Place hard-links
 * the current target to a backup name, renames the temporary file over the target and syncs the
 * folder. Keep drops the backup, while Undo, which the destructor also runs, restores it or
 * removes the new file. Tests can make one named step fail once through FailNextFileStep, and a
 * machine reset clears that.
 */
#include "platform/pw/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <random>

#include "platform/core/file_save.h"
#include "platform/core/machine.h"
#include "platform/pw/store_admin.h"
#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace plat::pw {
namespace {

constexpr const char* kTempMark = ".gridora-tmp-";
constexpr const char* kBackupMark = ".gridora-old-";
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateFolder = 0700;
constexpr int kNameAttempts = 16;

// Holds at most one step to fail; FailNextFileStep sets it and StepFails consumes it.
std::optional<FileStep>& InjectedStep() {
  static std::optional<FileStep> step;
  return step;
}

// Registered during static initialization, so a machine reset also drops a failure that a test
// armed but never hit.
const bool stagedFileRegistered = [] {
  RegisterResetHook([](const MachineOptions&) { InjectedStep().reset(); });
  return true;
}();

// True once when a test asked this step to fail.
bool StepFails(FileStep step) {
  auto& injected = InjectedStep();
  if (injected != step) return false;
  injected.reset();
  return true;
}

// A name beside `path` that nothing else uses; O_EXCL or link() makes sure.
std::string UniqueName(const std::string& path, const char* mark) {
  // A process id, a per-process counter and a random number below 100000 make clashes unlikely but
  // not impossible, so callers still create with O_EXCL or link() and retry on EEXIST.
  static std::atomic<unsigned> counter{0};
  static std::mt19937 random{std::random_device{}()};
  return path + mark + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
         std::to_string(random() % 100000);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool SyncFolder(const std::string& folder) {
  // An fsync on the folder makes a rename or unlink in it durable, not only the file's bytes.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Opens a new file of its own beside the target, never through a link.
int CreateExclusive(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = UniqueName(target, kTempMark);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateFile);
    // Only a name clash is retried; any other open error returns -1 at once with errno set. After
    // 16 clashes it gives up.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool MakePrivateFolders(const std::string& hostFolder) {
  struct stat info {};
  // An existing path succeeds only when it is a folder; a file of that name fails.
  if (stat(hostFolder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(hostFolder);
  // Parents are made first by recursion, which stops at "/" or "." because FolderOf returns those
  // unchanged.
  if (parent != hostFolder && !MakePrivateFolders(parent)) return false;
  // EEXIST counts as success, so another process making the same folder meanwhile is not a
  // failure.
  return mkdir(hostFolder.c_str(), kPrivateFolder) == 0 || errno == EEXIST;
}

bool StagedFile::Write(const std::string& windowsTarget, const std::vector<BYTE>& bytes) {
  std::string hostTarget;
  return HostPathFromWindows(windowsTarget, hostTarget) && WriteHost(hostTarget, bytes);
}

bool StagedFile::WriteHost(const std::string& hostTarget, const std::vector<BYTE>& bytes) {
  hostTarget_ = hostTarget;
  // A nonzero code from FileWriteFailure ends the write before anything is touched, with that code
  // as the last error.
  if (const DWORD failure = FileWriteFailure(); failure != ERROR_SUCCESS) {
    SetLastError(failure);
    return false;
  }
  SetLastError(ERROR_WRITE_FAULT);
  if (!MakePrivateFolders(FolderOf(hostTarget_))) return false;
  std::string temp;
  const int fd = CreateExclusive(hostTarget_, temp);
  if (fd < 0) return false;
  hostTemp_ = temp;
  // The bytes are on the disk before the rename can make them count.
  const bool written = !StepFails(FileStep::Write) && WriteAll(fd, bytes.data(), bytes.size()) &&
                       !StepFails(FileStep::Sync) &&
                       fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  // A failed close also counts as a failure. On any failure the temporary file is removed, so only
  // a fully synced file can ever be placed.
  if (written && closed) return true;
  unlink(hostTemp_.c_str());
  hostTemp_.clear();
  return false;
}

bool StagedFile::Place() {
  // Place needs a successful write, and it works at most once per write because the temporary name
  // is cleared once the file is placed.
  if (hostTemp_.empty() || placed_) return false;
  SetLastError(ERROR_WRITE_FAULT);
  struct stat info {};
  // lstat sees a symbolic link at the target as a link, which is refused rather than followed. A
  // missing target needs no backup, and Undo then deletes the placed file.
  if (lstat(hostTarget_.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return false;
    // A second name for what the target holds now, so an undo can bring it back.
    for (int attempt = 0; attempt < kNameAttempts && hostBackup_.empty(); ++attempt) {
      const std::string name = UniqueName(hostTarget_, kBackupMark);
      if (link(hostTarget_.c_str(), name.c_str()) == 0) hostBackup_ = name;
      else if (errno != EEXIST) return false;
    }
    if (hostBackup_.empty()) return false;
  }
  // A failed rename leaves the target untouched, so the backup link is simply dropped.
  if (StepFails(FileStep::Rename) || rename(hostTemp_.c_str(), hostTarget_.c_str()) != 0) {
    if (!hostBackup_.empty()) unlink(hostBackup_.c_str());
    hostBackup_.clear();
    return false;
  }
  hostTemp_.clear();
  placed_ = true;
  if (!StepFails(FileStep::SyncFolder) && SyncFolder(FolderOf(hostTarget_))) return true;
  // Once the rename is done, a failed folder sync undoes it, so a false result never leaves the
  // new file in place.
  Undo();
  return false;
}

void StagedFile::Keep() {
  if (!hostBackup_.empty()) unlink(hostBackup_.c_str());
  hostBackup_.clear();
  placed_ = false;
}

void StagedFile::Undo() {
  if (placed_) {
    // With no backup the target did not exist before, so the placed file is removed; otherwise the
    // backup name is renamed back over it.
    if (hostBackup_.empty()) unlink(hostTarget_.c_str());
    else rename(hostBackup_.c_str(), hostTarget_.c_str());
    SyncFolder(FolderOf(hostTarget_));
  }
  placed_ = false;
  hostBackup_.clear();
}

StagedFile::~StagedFile() {
  Undo();
  // A written temporary file that was never placed is removed.
  if (!hostTemp_.empty()) unlink(hostTemp_.c_str());
}

// A second call replaces the armed step rather than queueing another.
void FailNextFileStep(FileStep step) { InjectedStep() = step; }

}  // namespace plat::pw
