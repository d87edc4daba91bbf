#include "host/picture_file.h"

#include <algorithm>

#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace gridora::host {
namespace {

constexpr const char* kTemporarySuffix = ".gridora-part";
constexpr std::size_t kLargestWrite = 1u << 30;

}  // namespace

PictureFile::PictureFile(std::string path)
    : path_(std::move(path)), temporary_(path_ + kTemporarySuffix), file_(INVALID_HANDLE_VALUE) {}

PictureFile::~PictureFile() { Discard(); }

bool PictureFile::Open() {
  file_ = CreateFile(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  return file_ != INVALID_HANDLE_VALUE;
}

bool PictureFile::Write(std::string_view text) {
  while (!text.empty()) {
    const DWORD size = static_cast<DWORD>(std::min(text.size(), kLargestWrite));
    DWORD written = 0;
    if (file_ == INVALID_HANDLE_VALUE || !WriteFile(file_, text.data(), size, &written, nullptr) ||
        written == 0)
      return false;
    text.remove_prefix(written);
  }
  return true;
}

bool PictureFile::Commit() {
  if (file_ == INVALID_HANDLE_VALUE) return false;
  const BOOL closed = CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  if (closed && MoveFileEx(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const DWORD error = GetLastError();
  DeleteFile(temporary_.c_str());
  SetLastError(error);
  return false;
}

void PictureFile::Discard() {
  if (file_ == INVALID_HANDLE_VALUE) return;
  const DWORD error = GetLastError();
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  DeleteFile(temporary_.c_str());
  SetLastError(error);
}

}  // namespace gridora::host
