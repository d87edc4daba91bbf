#pragma once
// Whole files read into memory by host path. Only a regular file is read: a
// device or a pipe has no size to check beforehand and may never end (a link
// to /dev/zero reads forever), and opening a pipe would wait for a writer.
// The read stops at its limit while reading, so a file that grows while it is
// read cannot pass it either.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

namespace plat {

// The most any whole-file read takes: workbooks, drawings, pictures,
// templates, font maps, scripts and the registry file are all far smaller.
inline constexpr std::size_t kMaxWholeFileBytes = std::size_t(1) << 30;
inline constexpr char kMaxWholeFileText[] = "1 GiB";

enum class WholeFileStatus {
  Ok,
  CannotOpen,  // missing, no access, or a folder (the host's errno says which)
  NotRegular,  // a device, a pipe or a socket: refused before a byte is read
  TooLarge,    // more than the limit
  ReadFailed,
};

// A regular file opened for reading, by the checks ReadRegularFile makes, for
// a reader that takes it a piece at a time instead of whole.
class PLATFORM_API RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  // Ok, or why the file was not opened: CannotOpen, NotRegular, TooLarge (its
  // size past `limit`), ReadFailed; `error` as ReadRegularFile's.
  WholeFileStatus Open(const std::string& hostPath, std::uint64_t limit, int* error = nullptr);
  int Descriptor() const { return descriptor_; }
  // The size it had when opened.
  std::uint64_t Size() const { return size_; }

 private:
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
};

// Reads the whole file at `hostPath` into `data` (empty unless Ok). `error`
// receives the host's errno of CannotOpen and ReadFailed (EISDIR for a folder).
PLATFORM_API WholeFileStatus ReadRegularFile(const std::string& hostPath, std::vector<BYTE>& data,
                                             std::size_t limit = kMaxWholeFileBytes, int* error = nullptr);

// The words that say why a file was refused: "not a regular file", "larger
// than the limit of 1 GiB"; empty for the other states.
PLATFORM_API std::string RefusalText(WholeFileStatus status);

}  // namespace plat
