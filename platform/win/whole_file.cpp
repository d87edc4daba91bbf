#include "platform/win/whole_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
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

WholeFileStatus ReadAll(int descriptor, std::size_t limit, std::vector<BYTE>& data, int* error) {
  for (;;) {
    // One byte past the limit tells a file of exactly the limit from a longer one.
    const std::size_t room = limit - data.size() + 1;
    const std::size_t at = data.size();
    data.resize(at + std::min(kReadChunk, room));
    ssize_t count;
    do count = read(descriptor, data.data() + at, data.size() - at);
    while (count < 0 && errno == EINTR);
    if (count < 0) {
      if (error) *error = errno;
      return WholeFileStatus::ReadFailed;
    }
    data.resize(at + static_cast<std::size_t>(count));
    if (data.size() > limit) return WholeFileStatus::TooLarge;
    if (count == 0) return WholeFileStatus::Ok;
  }
}

}  // namespace

WholeFileStatus ReadRegularFile(const std::string& hostPath, std::vector<BYTE>& data, std::size_t limit,
                                int* error) {
  data.clear();
  struct stat info;
  // Looked at before opening, so no device is ever opened; looked at again
  // through the descriptor, in case the name changed in between.
  if (stat(hostPath.c_str(), &info) != 0) {
    if (error) *error = errno;
    return WholeFileStatus::CannotOpen;
  }
  if (const WholeFileStatus kind = KindStatus(info, error); kind != WholeFileStatus::Ok) return kind;
  const Descriptor file(open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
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
