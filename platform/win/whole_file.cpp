#include "platform/win/whole_file.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

class ClosingDescriptor {
 public:
  explicit ClosingDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~ClosingDescriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  ClosingDescriptor(const ClosingDescriptor&) = delete;
  ClosingDescriptor& operator=(const ClosingDescriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// Why a file of this kind is not read, or Ok for a regular file.
WholeFileStatus KindStatus(const struct stat& info, int* error) {
  if (S_ISDIR(info.st_mode)) {
    if (error) *error = EISDIR;
    return WholeFileStatus::CannotOpen;
  }
  return S_ISREG(info.st_mode) ? WholeFileStatus::Ok : WholeFileStatus::NotRegular;
}

ssize_t ReadSome(int descriptor, BYTE* to, std::size_t bytes) {
  ssize_t count;
  do count = read(descriptor, to, bytes);
  while (count < 0 && errno == EINTR);
  return count;
}

// Reads what the file holds into `data`, whose room is the size the file had
// when it was opened: the reads fill that room and ask for no more, so the
// buffer never grows past it. The end (or more, should the file have grown
// meanwhile) is then found by a read into a piece of its own.
WholeFileStatus ReadAll(int descriptor, std::size_t limit, std::vector<BYTE>& data, int* error) {
  std::vector<BYTE> more;
  for (;;) {
    const std::size_t at = data.size();
    ssize_t count;
    if (at < data.capacity()) {
      data.resize(data.capacity());
      count = ReadSome(descriptor, data.data() + at, data.size() - at);
      data.resize(at + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    } else {
      // One byte past the limit tells a file of exactly the limit from a longer one.
      more.resize(std::min(kReadChunk, limit - std::min(at, limit) + 1));
      count = ReadSome(descriptor, more.data(), more.size());
      if (count > 0) data.insert(data.end(), more.begin(), more.begin() + count);
    }
    if (count < 0) {
      if (error) *error = errno;
      return WholeFileStatus::ReadFailed;
    }
    if (data.size() > limit) return WholeFileStatus::TooLarge;
    if (count == 0) return WholeFileStatus::Ok;
  }
}

}  // namespace

WholeFileStatus ReadRegularFile(const std::string& hostPath, std::vector<BYTE>& data, std::size_t limit,
                                int* error) {
  std::vector<BYTE>().swap(data);  // room for the file, not what the buffer had
  struct stat info;
  // Looked at before opening, so no device is ever opened; looked at again
  // through the descriptor, in case the name changed in between.
  if (stat(hostPath.c_str(), &info) != 0) {
    if (error) *error = errno;
    return WholeFileStatus::CannotOpen;
  }
  if (const WholeFileStatus kind = KindStatus(info, error); kind != WholeFileStatus::Ok) return kind;
  const ClosingDescriptor file(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) {
    if (error) *error = errno;
    return WholeFileStatus::CannotOpen;
  }
  if (fstat(file.get(), &info) != 0) {
    if (error) *error = errno;
    return WholeFileStatus::ReadFailed;
  }
  if (const WholeFileStatus kind = KindStatus(info, error); kind != WholeFileStatus::Ok) return kind;
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return WholeFileStatus::TooLarge;
  data.reserve(static_cast<std::size_t>(info.st_size));
  const WholeFileStatus status = ReadAll(file.get(), limit, data, error);
  if (status != WholeFileStatus::Ok) {
    data.clear();
    data.shrink_to_fit();
  }
  return status;
}

std::string RefusalText(WholeFileStatus status) {
  switch (status) {
    case WholeFileStatus::NotRegular: return "not a regular file";
    case WholeFileStatus::TooLarge: return std::string("larger than the limit of ") + kMaxWholeFileText;
    default: return {};
  }
}

}  // namespace plat
