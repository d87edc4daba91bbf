/*
 * Checks and prepares the pictures folder typed on the options page, resolving it against the
 * drawing folder stored under CurDrawingFolder. The check reports each refusal in a message box
 * and creates nothing. Preparation runs the check first, then either creates the folder or
 * substitutes the documents default.
 */
#include "addin/pictures_folder.h"

#include <cstdio>

#include "addin/option_keys.h"
#include "addin/uti_func.h"
#include "common/registry.h"
#include "platform/win/files.h"
#include "platform/win/msgbox.h"
#include "platform/win/paths.h"

namespace {

constexpr char kCurDrawingFolder[] = "CurDrawingFolder";
constexpr char kInvalidPath[] = "Please enter a valid path.";
constexpr char kCreateFailed[] = "Failed to create %s.";
constexpr std::size_t kFolderMessageSize = MAX_PATH + 64;

std::string DrawingFolder() { return CRegistry::GetString(kMainSection, kCurDrawingFolder, ""); }

// The folder taken from the drawing folder; false after the message.
bool AbsoluteFolder(const std::string& drawingFolder, const std::string& folder, std::string& absolute) {
  char combined[MAX_PATH] = {};
  // PathCombine keeps an absolute folder as it is and appends a relative one to the drawing
  // folder.
  if (!PathCombine(combined, drawingFolder.c_str(), folder.c_str())) {
    AfxMessageBox(kInvalidPath);
    return false;
  }
  absolute = combined;
  return true;
}

void ShowCreateFailed(const std::string& absolute) {
  char message[kFolderMessageSize];
  std::snprintf(message, sizeof message, kCreateFailed, absolute.c_str());
  AfxMessageBox(message);
}

bool ParentExists(std::string path) {
  while (path.size() > plat::WindowsRootLength(path) && path.back() == '\\') path.pop_back();
  char parent[MAX_PATH] = {};
  path.copy(parent, MAX_PATH - 1);
  PathRemoveFileSpec(parent);
  return PathIsDirectory(parent) != FALSE;
}

}  // namespace

bool CheckPicturesFolder(const std::string& folder) {
  if (folder.empty() || folder.size() >= MAX_PATH) {
    AfxMessageBox(kInvalidPath);
    return false;
  }
  const std::string drawingFolder = DrawingFolder();
  if (drawingFolder.empty()) return true;
  std::string absolute;
  if (!AbsoluteFolder(drawingFolder, folder, absolute)) return false;
  // Only the parent is required, since preparation creates one level.
  if (ParentExists(absolute)) return true;
  ShowCreateFailed(absolute);
  return false;
}

bool PreparePicturesFolder(std::string& folder) {
  if (!CheckPicturesFolder(folder)) return false;
  const std::string drawingFolder = DrawingFolder();
  if (drawingFolder.empty()) {
    // Whatever was typed is replaced by the default.
    folder = CUtiFunc::GetSpecialFolder() + kPicturesSubfolder;
    return true;
  }
  std::string absolute;
  if (!AbsoluteFolder(drawingFolder, folder, absolute)) return false;
  // An existing folder is fine; the check has seen to the parent.
  CreateDirectory(absolute.c_str(), nullptr);
  return true;
}
