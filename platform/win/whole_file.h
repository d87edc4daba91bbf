#pragma once
// Whole files read into memory by host path. Only a regular file is read: a
// device or a pipe has no size to check beforehand and may never end (a link
// to /dev/zero reads forever), and opening a pipe would wait for a writer.
// The read stops at its limit while reading, so a file that grows while it is
// read cannot pass it either.
#include <cstddef>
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

// Reads the whole file at `hostPath` into `data` (empty unless Ok). `error`
// receives the host's errno of CannotOpen and ReadFailed (EISDIR for a folder).
PLATFORM_API WholeFileStatus ReadRegularFile(const std::string& hostPath, std::vector<BYTE>& data,
                                             std::size_t limit = kMaxWholeFileBytes, int* error = nullptr);

// The words that say why a file was refused: "not a regular file", "larger
// than the limit of 1 GiB"; empty for the other states.
PLATFORM_API std::string RefusalText(WholeFileStatus status);

}  // namespace plat
