/*
 * Passes each step of a picture's save to plat::FileSave under the host form of its Windows path,
 * and turns each step's result into a bool through plat::ReportSave.
 */
#include "host/picture_file.h"

#include "platform/win/drives.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"

namespace gridora::host {

PictureFile::PictureFile(std::string path) : path_(std::move(path)) {}

bool PictureFile::Open() {
  // A path with no host form fails before any save is begun.
  return plat::HostPathFromWindows(path_, hostPath_) && plat::ReportSave(save_.Begin(hostPath_), hostPath_);
}

bool PictureFile::Write(std::string_view text) {
  // A test's full disk, as for every write of file content.
  if (const DWORD injected = plat::FileWriteFailure(); injected != ERROR_SUCCESS) {
    // The injected error is left as the last error, and no bytes reach the save.
    SetLastError(injected);
    return false;
  }
  return plat::ReportSave(save_.Write(text.data(), text.size()), hostPath_);
}

bool PictureFile::Prepare() { return plat::ReportSave(save_.Prepare(), hostPath_); }

bool PictureFile::Commit() { return plat::ReportSave(save_.Commit(), hostPath_); }

}  // namespace gridora::host
