#include "addin/pictures_folder.h"

#include <cstdio>

#include "addin/option_keys.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/win/files.h"
#include "platform/win/last_error.h"
#include "platform/win/msgbox.h"
#include "platform/win/paths.h"

namespace {

constexpr char kCurDrawingFolder[] = "CurDrawingFolder";
constexpr char kPicturesSubfolder[] = "Gridora Pictures\\";
constexpr char kInvalidPath[] = "Please enter a valid path.";
constexpr char kCreateFailed[] = "Failed to create %s.";
constexpr std::size_t kMessageSize = MAX_PATH + 64;

}  // namespace

bool PreparePicturesFolder(std::string& folder) {
  if (folder.empty() || folder.size() >= MAX_PATH) {
    AfxMessageBox(kInvalidPath);
    return false;
  }
  const std::string drawingFolder = CRegistry::GetString(kMainSection, kCurDrawingFolder, "");
  if (drawingFolder.empty()) {
    folder = CUtiFunc::GetSpecialFolder() + kPicturesSubfolder;
    return true;
  }
  char absolute[MAX_PATH] = {};
  if (!PathCombine(absolute, drawingFolder.c_str(), folder.c_str())) {
    AfxMessageBox(kInvalidPath);
    return false;
  }
  if (!CreateDirectory(absolute, nullptr) && GetLastError() == ERROR_PATH_NOT_FOUND) {
    char message[kMessageSize];
    std::snprintf(message, sizeof message, kCreateFailed, absolute);
    AfxMessageBox(message);
    return false;
  }
  return true;
}
