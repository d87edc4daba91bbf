#pragma once
// Saving a whole file by host path: the one way every save of the stand-in
// (drawings, WriteWholeFile and its users, the registry file) replaces a
// file, so a reader or a crash sees the old content or the new, never half.
//
// - A symbolic link at the path is followed (to its final target); the save
//   replaces the target beside it, and the link stays a link.
// - An existing target keeps its permission bits. One that is not a regular
//   file (a folder, a device, a pipe) or is read-only (no owner write bit, or
//   not writable by this process) is refused and left as it is.
// - The content goes into a temporary file made in the target's folder with a
//   unique random name, created exclusively and never through a link, written,
//   forced to the disk, then renamed over the target; the folder is forced to
//   the disk after the rename.
// - The temporary file is locked while its save runs. One left behind by a
//   killed save (unlocked, a minute old) is removed by the next save of the
//   same target; it is never read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/export.h"

namespace plat {

enum class SaveStatus { Saved, NotRegularFile, ReadOnly, Failed };

struct SaveResult {
  SaveStatus status = SaveStatus::Saved;
  int error = 0;  // the host's errno when Failed
  bool Ok() const { return status == SaveStatus::Saved; }
};

PLATFORM_API SaveResult SaveWholeFile(const std::string& hostPath, const void* data, std::size_t size);

// A save written in pieces, for content made while it is written (a large
// picture is never held whole): the same checks and the same temporary file as
// SaveWholeFile, which is one Begin, one Write and one Commit. Dropped before
// its Commit, it removes its temporary file and the target stays as it was.
class PLATFORM_API FileSave {
 public:
  FileSave() = default;
  ~FileSave();
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  SaveResult Begin(const std::string& hostPath);
  SaveResult Write(const void* data, std::size_t size);
  // Writes again over bytes already written at `offset`, as a header whose
  // lengths are known only once what follows it is written.
  SaveResult WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Forces the content to the disk: only putting it in the target's place
  // (a rename) is left, so a caller can then put several files in place at
  // one moment. Nothing more can be written.
  SaveResult Prepare();
  // Prepares when that is not done and puts the content in the target's place.
  SaveResult Commit();

 private:
  void Discard();

  // Drops the save after a failed step: the failure with `error`.
  SaveResult Dropped(int error);

  std::string target_;
  std::string folder_;
  std::string temporary_;
  std::uint64_t written_ = 0;
  int fd_ = -1;
  bool prepared_ = false;
  int slot_ = -1;  // in the list of live temporary files
};

// Removes the temporary file of every save of this process still running: a
// signal's handler calls it before the process ends, so an interrupted save
// leaves nothing behind. Safe in a signal handler (it only unlinks).
PLATFORM_API void RemoveLiveSaveTemporaries();

// Notes a file the process made for its own use while it works (a save's
// temporary file, a lock file) for RemoveLiveSaveTemporaries: a slot, -1 when
// none is free or the name is too long (the file then goes unnoted).
// Forgetting sets the slot to -1.
PLATFORM_API int NoteLiveTemporary(const std::string& path);
PLATFORM_API void ForgetLiveTemporary(int& slot);

// Writes all `size` bytes to an open descriptor, again after an interrupted
// or partial write; false with errno set.
PLATFORM_API bool WriteAll(int fd, const void* data, std::size_t size);

// Why a save failed, in a few words ("it is read-only", "No space left on
// device"); empty when it did not.
PLATFORM_API std::string SaveFailureText(const SaveResult& result);

// The temporary files of saves of a target named `fileName` are named
// <SaveTemporaryPrefix(fileName)><12 hex digits><kSaveTemporarySuffix>.
PLATFORM_API std::string SaveTemporaryPrefix(const std::string& fileName);
inline constexpr const char* kSaveTemporarySuffix = ".gridora-save";

}  // namespace plat
